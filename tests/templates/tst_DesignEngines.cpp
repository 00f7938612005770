/*
 * Builds each non-blank design's message twice, once the way the composer makes it and once the
 * "mailvane-send" way. Each message becomes a local HTML page in which every cid: reference is
 * turned into a file URL and a measuring script is placed before </body>. Every page is then
 * opened in Chromium, Firefox and WebKitGTK at each width in Widths. initTestCase does all of the
 * building and rendering up front, running the three engines on three threads over copies of the
 * message list, and stores each engine's JSON report in Message::renders. The data-driven tests
 * only read m_messages by index: one checks the img tags that were sent, the other checks the
 * reports.
 */
#include "mail/body/ExpandTemplateHtml.h"
#include "mail/body/MessageBody.h"
#include "mail/body/PictureReferences.h"
#include "mail/export/DocumentHtml.h"
#include "mail/export/PageBackground.h"
#include "mail/mime/ContentId.h"
#include "templates/DesignPicture.h"
#include "templates/MessageTagTable.h"
#include "templates/TemplateCatalogue.h"
#include "templates/TemplateError.h"
#include "templates/TemplatePackage.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QThread>
#include <QUrl>

#include <memory>

// The message of each of our designs, around four photos, as three engines that mail programs
// are built on show it: Blink (headless Chromium), Gecko (Firefox ESR) and WebKit (WebKitGTK),
// each at 800 and at 375 CSS pixels wide. Every picture must load and show, nothing may reach
// past the window's right edge (no sideways scrolling, no picture wider than the window), and
// all six show the same text. Each message is made both ways it is made in the product: as the
// composer sends it (the design loaded into the editor's document and exported) and as
// mailvane-send sends it (the design expanded straight into the pipeline). The screenshots stay
// in the build tree (tests/templates/engines/<design>/<way>/<engine>-<width>.png).

using namespace mv;

namespace {

// The catalogue is built from this folder alone.
const QString BuiltTemplates = QStringLiteral(MAILVANE_BUILD_DIR "/lib/mailvane/Templates");
// Root of the per-message folders: engines/<design without spaces>/<way>/ holds the photos, the
// working folder, view.html and the screenshots.
const QString Artefacts = QStringLiteral(TEST_BINARY_DIR "/engines");
// Every engine renders every page at each of these widths, so showsAlike expects 3 × Widths.size()
// renders per message.
const QList<int> Widths{800, 375};
// Height of every engine's window and of Chromium's frame, and so of every screenshot.
constexpr int kShotHeight = 2400;

// What each page reports, once loaded: the window's width, the width the page can show without
// scrolling and the width it takes, every picture (whether it loaded, its own width, where it
// is shown) and the text, with non-ASCII characters escaped so that every engine's log reads it
// alike.
const char* const MeasuringScript = R"(<script>
function mvMeasure() {
  var root = document.documentElement;
  var report = {inner: window.innerWidth, client: root.clientWidth,
                scroll: Math.max(root.scrollWidth, document.body.scrollWidth), images: [],
                text: document.body.innerText.replace(/\s+/g, ' ').trim()};
  for (var i = 0; i < document.images.length; ++i) {
    var image = document.images[i];
    var box = image.getBoundingClientRect();
    report.images.push({src: image.getAttribute('src'), complete: image.complete,
                        natural: image.naturalWidth, left: box.left, right: box.right, top: box.top,
                        width: box.width, height: box.height});
  }
  return JSON.stringify(report).replace(/[\u007f-\uffff]/g, function (c) {
    return '\\u' + ('000' + c.charCodeAt(0).toString(16)).slice(-4);
  });
}
window.addEventListener('load', function () {
  var line = 'MVMEASURE ' + mvMeasure();
  if (window.dump)
    window.dump(line + '\n');
  else
    console.log(line);
});
</script>
)";

// One test photo on disk: its path, its pixel size, and whether the host knows its facts
// (factValue is asked only when facts is true).
struct Photo
{
    QString file;
    QSize size;
    bool facts;
};

// What the test's host knows of the photos that have facts.
QString factValue(const QString& tag, int photo)
{
    // Tags outside this list expand to an empty string. Some values fold in the photo number so
    // that each photo's text differs: photo 2 gives "photo2.jpg" and a time of 07:42.
    if (tag == u"< %FileName% >")
        return QStringLiteral("photo%1.jpg").arg(photo);
    if (tag == u"< %DatabaseDescription% >" || tag == u"< %IPTCDocumentTitle% >")
        return QStringLiteral("Morning at the lake, number %1").arg(photo);
    if (tag == u"< %Location% >")
        return QStringLiteral("Sils im Engadin, Graub\u00fcnden, Switzerland");
    if (tag == u"< %IPTCCity% >")
        return QStringLiteral("Sils im Engadin");
    if (tag == u"< %IPTCCountry% >")
        return QStringLiteral("Switzerland");
    if (tag == u"< %EXIFDateTimeOriginal% >" || tag == u"< %DatabaseDate% >")
        return QStringLiteral("14 July 2023, 07:4%1").arg(photo);
    if (tag == u"< %EXIFModel% >")
        return QStringLiteral("NL-24 Mark II");
    if (tag == u"< %EXIFExposuretime% >")
        return QStringLiteral("1/250 s");
    if (tag == u"< %EXIFFnumber% >")
        return QStringLiteral("F8");
    if (tag == u"< %EXIFISOspeedratings% >")
        return QStringLiteral("100");
    return {};
}

// A JPEG with a diagonal gradient from the given hue to hue + 60, wrapping at 360, so each photo
// looks different; a hue of 300 ends at 0.
QByteArray photoBytes(QSize size, int hue)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv(hue, 160, 230));
    gradient.setColorAt(1, QColor::fromHsv((hue + 60) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// A document that finds pictures as the composer's editor does: the placed photos by their
// paths, the design's pictures in the working folder.
class EditorDocument : public QTextDocument
{
  public:
    explicit EditorDocument(const QString& workingFolder) : m_workingFolder(workingFolder) {}

  protected:
    // Only images are resolved. An absolute source is a placed photo and goes to
    // loadPlacedPicture; anything else is looked up as a design picture in the working folder. Any
    // other resource type, and any picture that does not load, gets an empty string instead of an
    // image.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource)
            return QString();
        const QString source = name.toString();
        const std::optional<QImage> image = QDir::isAbsolutePath(source)
                                                ? loadPlacedPicture(source)
                                                : loadDesignPicture(m_workingFolder, source);
        return image ? QVariant(*image) : QVariant(QString());
    }

  private:
    QString m_workingFolder;
};

// The body as the composer frames the editor's content (ComposerWindow::messageHtml).
QString composerMessageHtml(const QTextDocument& document)
{
    // The root frame's margins become the body's margin attributes, rounded to whole pixels, so a
    // margin of 12.4 gives 12.
    const QTextFrameFormat page = document.rootFrame()->frameFormat();
    QString body = QStringLiteral("<body");
    // bgcolor is written only when the document's page background has a valid colour, and then in
    // #rrggbb form.
    if (const QColor colour = documentPageBackground(document).colour; colour.isValid())
        body += QStringLiteral(" bgcolor=") + colour.name();
    body += QStringLiteral(" leftmargin=%1 topmargin=%2 rightmargin=%3 bottommargin=%4>")
                .arg(qRound(page.leftMargin()))
                .arg(qRound(page.topMargin()))
                .arg(qRound(page.rightMargin()))
                .arg(qRound(page.bottomMargin()));
    // The head and the body tag end with CR LF; the content between them comes from
    // documentContentHtml.
    return QStringLiteral("<html><head><title>Message</title>\r\n<meta http-equiv=\"Content-Type\" "
                          "content=\"text/html; charset=UTF-8\">\r\n</head>\r\n") +
           body + QStringLiteral("\r\n") + documentContentHtml(document) +
           QStringLiteral("</body></html>\r\n");
}

// One engine's view of one page at one width: the screenshot path, the parsed report, and the raw
// log that is kept for failure messages.
struct Render
{
    QString engine;
    int width = 0;
    QString shot;
    QJsonObject report = {}; // empty when the engine reported nothing
    // The engine's output; showsAlike prints its last 2000 characters when no report came.
    QString log = {};
};

// One design made one way, with everything the later tests read from it; a failure stops rendering
// for this message and fails both of its test rows.
struct Message
{
    QString design;
    // Either "composer" or "mailvane-send"; it is also the last part of the folder name.
    QString way;
    QString folder;
    QString view;           // the message as a mail program shows it, with the measuring script
    QStringList photoParts; // the files of the photos' parts, as the view names them
    QStringList photoTags;  // the img element of each photo in the message sent, in order
    // The pixel size of each photo, in the same order as photoTags.
    QList<QSize> photoSizes;
    // Empty unless building the message failed, in which case it holds the reason.
    QString failure;
    QList<Render> renders;
};

// Finds the first MVMEASURE line in an engine's output; "." does not cross line ends, so the
// greedy braces reach the last } on that line. Output with no such line, or with JSON that does
// not parse to an object, gives an empty object, which callers treat as no report.
QJsonObject reportIn(const QString& output)
{
    static const QRegularExpression line(QStringLiteral("MVMEASURE (\\{.*\\})"));
    const QRegularExpressionMatch match = line.match(output);
    if (!match.hasMatch())
        return {};
    return QJsonDocument::fromJson(match.captured(1).toUtf8()).object();
}

// What the program wrote; it is stopped after `seconds`.
QString run(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
            int seconds = 60)
{
    // Output and errors share one channel so the log holds both; a program still running after the
    // given number of seconds is killed, and whatever it printed so far is returned.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAll());
}

} // namespace

// Holds the browser paths, the X server for WebKitGTK, the catalogue and every built message for
// the whole run; m_messages is filled once in initTestCase and then only read, by index, from the
// data rows.
class TestDesignEngines : public QObject
{
    Q_OBJECT

    QString m_chromium;
    QString m_firefox;
    // The same interpreter that is probed for WebKitGTK is later used to run the WebKit script.
    QString m_python;
    // Owned for the whole test object, so the DISPLAY it sets stays valid while the WebKit thread
    // runs.
    std::unique_ptr<testsupport::PrivateXServer> m_display;
    QList<TemplateItem> m_catalogue;
    QList<Message> m_messages;

    // Finds a catalogue item by its display name; the first match wins, and null means the design
    // is not in the catalogue.
    const TemplateItem* design(const QString& name) const
    {
        for (const TemplateItem& item : m_catalogue) {
            if (item.displayName == name)
                return &item;
        }
        return nullptr;
    }

    // The four photos: landscape, portrait, a wider landscape and one the host knows nothing of.
    static QList<Photo> writePhotos(const QString& folder)
    {
        // Photos 1 to 3 have facts and the fourth (i == 3) does not, so its tags expand empty;
        // hues step by 80: 0, 80, 160 and 240.
        const QList<QSize> sizes{{1024, 683}, {683, 1024}, {1024, 576}, {1024, 768}};
        QList<Photo> photos;
        for (int i = 0; i < sizes.size(); ++i) {
            // The files are photo1.jpg to photo4.jpg; a photo whose file cannot be opened is still
            // listed.
            Photo photo{QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(i + 1)), sizes[i],
                        i != 3};
            QFile file(photo.file);
            if (file.open(QIODevice::WriteOnly))
                file.write(photoBytes(photo.size, i * 80));
            photos.append(photo);
        }
        return photos;
    }

    // Photo ids are 1-based positions in photos and line up with placedFiles by index. tagValues
    // answers each requested code with exactly one value, in order: the tag's factValue text, or
    // an empty string when the code is unknown or the photo has no facts. An id out of range reads
    // a default Photo through value(), whose facts flag is value-initialised to false.
    static TemplateExpansionInput expansionInput(const QList<Photo>& photos,
                                                 const QStringList& names)
    {
        TemplateExpansionInput input;
        input.placedFiles = names;
        for (qsizetype i = 0; i < photos.size(); ++i)
            input.placedItemIds.append(qint32(i + 1));
        input.fromName = QStringLiteral("Ana Lima");
        input.fromAddress = QStringLiteral("ana@example.org");
        input.tagValues = [photos](qint32 id, const QList<quint16>& codes) {
            QStringList values;
            for (const quint16 code : codes) {
                QString value;
                // If one code matched more than one table row, the last match would win, because
                // value is overwritten each time.
                for (const MessageTag& tag : kMessageTagTable) {
                    if (tag.code == code && photos.value(id - 1).facts)
                        value = factValue(QLatin1String(tag.tag), id);
                }
                values << value;
            }
            return values;
        };
        return input;
    }

    // Makes the message of one design one way, through the pipeline, and the page that shows it
    // as a mail program would: every cid: reference pointing at its part's file.
    void makeMessage(Message& message)
    {
        // Every step that can fail records failure and returns; the caller still appends the
        // message, so its test rows report the reason.
        const TemplateItem* item = design(message.design);
        if (!item) {
            message.failure = QStringLiteral("the design is not in the catalogue");
            return;
        }
        // The folder is emptied first so that files and screenshots from an earlier run cannot
        // pass for this run's.
        QDir(message.folder).removeRecursively();
        QDir().mkpath(message.folder);
        const QString working = QDir(message.folder).filePath(QStringLiteral("working"));
        QDir().mkpath(working);
        const QList<Photo> photos = writePhotos(message.folder);
        QStringList photoFiles;
        for (const Photo& photo : photos)
            photoFiles.append(photo.file);
        ExtractedTemplate extracted;
        try {
            // Extraction unpacks the design into working and signals trouble by throwing
            // TemplateError, whose message becomes the failure.
            extracted = extractTemplate(*item, working, photoFiles);
        } catch (const TemplateError& error) {
            message.failure = error.failure().message;
            return;
        }

        MessageBodyInput input;
        input.workingFolder = working;
        QStringList names;
        for (const Photo& photo : photos)
            names.append(fileNamePart(photo.file));
        // The design is expanded with the photos' file names; then each reference that equals one
        // of those names is replaced by the photo's full path, the way the editor refers to placed
        // photos.
        if (message.way == u"composer") {
            // The composer's editor names each placed photo by its path.
            const QString html = rewritePictureReferences(
                expandTemplateHtml(extracted.designPath, true, expansionInput(photos, names)),
                [&](const QString& value, bool) {
                    // A reference that is not a photo name gets a default ReferenceAction;
                    // photo1.jpg, for example, becomes <folder>/photo1.jpg.
                    const qsizetype photo = names.indexOf(value);
                    return photo < 0 ? ReferenceAction{}
                                     : ReferenceAction{ReferenceAction::Replace, photoFiles[photo]};
                });
            // The document resolves those paths and the design's own pictures through
            // loadResource, and its content is then framed the way the composer frames it.
            EditorDocument document(working);
            document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
            document.setHtml(html);
            input.html = composerMessageHtml(document);
            // In this way each picture carries only its path, while in the other way each photo
            // also carries its file name.
            for (const QString& file : std::as_const(photoFiles))
                input.pictures.append({file, {}, {}});
            input.matchFileNames = true;
        } else {
            // mailvane-send expands the design with the photos' names and gives the pipeline
            // the files beside them.
            input.html =
                expandTemplateHtml(extracted.designPath, true, expansionInput(photos, names));
            // The HTML refers to photos by name here, so each photo's name goes along with its
            // file.
            for (qsizetype i = 0; i < photos.size(); ++i)
                input.pictures.append({photos[i].file, names[i], {}});
        }
        // Both ways also hand over the design's own package files, by their package entry paths.
        for (const QString& entry : extracted.templateFiles)
            input.pictures.append({packageEntryPath(entry), {}, {}});
        const Result<MessageBody> body = writeMessageBody(input);
        if (!body) {
            message.failure = body.failure().message;
            return;
        }
        // The written body is read back to see what would actually be sent.
        QString html = QString::fromUtf8(testsupport::readFile(body->file));
        // For each photo in order, the img element whose src is its part's cid: is captured, with
        // the content id escaped so that it matches literally. A photo with no such element adds
        // an empty tag, which photosTakeTheWidthOfTheirPlace reports. This has to run before the
        // cid: references are rewritten below.
        for (const Photo& photo : photos) {
            for (const MessagePicture& part : body->pictures) {
                if (part.file != photo.file)
                    continue;
                const QRegularExpression tag(QStringLiteral("<img\\s[^>]*src=\"cid:%1\"[^>]*>")
                                                 .arg(QRegularExpression::escape(part.contentId)));
                message.photoTags.append(tag.match(html).captured());
                message.photoSizes.append(photo.size);
            }
        }
        // Every cid: reference is rewritten to a file URL so a browser can open the page from
        // disk. photoParts keeps the URLs of the photos' parts, and showsAlike uses them to tell
        // photos apart from other images.
        for (const MessagePicture& part : body->pictures) {
            const QString file = QUrl::fromLocalFile(part.file).toString();
            html.replace(QStringLiteral("cid:") + part.contentId, file);
            if (photoFiles.contains(part.file))
                message.photoParts.append(file);
        }
        // The script goes just before the last </body>, found without regard to case, or at the
        // very end when there is none, so it is part of the page and reports once the page has
        // loaded.
        const qsizetype end = html.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
        html.insert(end < 0 ? html.size() : end, QString::fromLatin1(MeasuringScript));
        // view.html sits in the message folder, next to the frame pages that Chromium loads, which
        // refer to it by a relative src.
        message.view = QDir(message.folder).filePath(QStringLiteral("view.html"));
        QFile view(message.view);
        if (!view.open(QIODevice::WriteOnly) || view.write(html.toUtf8()) < 0)
            message.failure = QStringLiteral("cannot write %1").arg(message.view);
    }

    // Headless Chromium's window is never narrower than 500 pixels: the message is shown in a
    // frame of the width instead, which is a window of its own to the page inside it.
    Render chromium(const Message& message, int width)
    {
        // At 375 the window is 500 wide and holds a frame 375 wide, so the page inside reports 375
        // as its window width; at 800 the frame fills the window.
        Render render{QStringLiteral("chromium"), width,
                      QDir(message.folder).filePath(QStringLiteral("chromium-%1.png").arg(width))};
        const QString frame =
            QDir(message.folder).filePath(QStringLiteral("frame-%1.html").arg(width));
        QFile file(frame);
        if (file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral("<html><body style=\"margin:0\"><iframe src=\"view.html\" "
                                      "width=\"%1\" height=\"%2\" frameborder=\"0\" "
                                      "style=\"display:block;border:0\"></iframe></body></html>")
                           .arg(width)
                           .arg(kShotHeight)
                           .toUtf8());
        file.close();
        // Each run gets a fresh profile, which is removed when profile goes out of scope after the
        // run.
        QTemporaryDir profile;
        // The old screenshot is removed first so that showsAlike's existence check proves this run
        // wrote it.
        QFile::remove(render.shot);
        render.log = run(
            m_chromium,
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
             QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars"),
             QStringLiteral("--no-first-run"), QStringLiteral("--disable-extensions"),
             QStringLiteral("--disable-background-networking"),
             QStringLiteral("--force-device-scale-factor=1"),
             QStringLiteral("--enable-logging=stderr"), QStringLiteral("--v=0"),
             QStringLiteral("--user-data-dir=") + profile.path(),
             QStringLiteral("--window-size=%1,%2").arg(std::max(width, 500)).arg(kShotHeight),
             QStringLiteral("--screenshot=") + render.shot, QUrl::fromLocalFile(frame).toString()});
        // The logging flags send the browser's log to standard error, which run merges into the
        // text that reportIn searches.
        render.report = reportIn(render.log);
        return render;
    }

    // Firefox prints what the page dumps (window.dump) when its profile allows it; each run gets
    // a profile and a home of its own, so that no run sees another's state.
    Render firefox(const Message& message, int width)
    {
        Render render{QStringLiteral("firefox"), width,
                      QDir(message.folder).filePath(QStringLiteral("firefox-%1.png").arg(width))};
        QTemporaryDir profile;
        QTemporaryDir home;
        QFile prefs(profile.filePath(QStringLiteral("user.js")));
        // Apart from the dump setting, these preferences turn off the default-browser check, data
        // submission, telemetry, updates and the network probes.
        if (prefs.open(QIODevice::WriteOnly))
            prefs.write("user_pref(\"browser.dom.window.dump.enabled\", true);\n"
                        "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                        "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                        "user_pref(\"toolkit.telemetry.enabled\", false);\n"
                        "user_pref(\"app.update.enabled\", false);\n"
                        "user_pref(\"network.connectivity-service.enabled\", false);\n"
                        "user_pref(\"network.captive-portal-service.enabled\", false);\n");
        prefs.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("MOZ_HEADLESS"), QStringLiteral("1"));
        // With DISPLAY removed, Firefox does not reach the private X server used by WebKitGTK, and
        // MOZ_HEADLESS lets it run without any display.
        environment.remove(QStringLiteral("DISPLAY"));
        QFile::remove(render.shot);
        render.log = run(m_firefox,
                         {QStringLiteral("--headless"), QStringLiteral("--no-remote"),
                          QStringLiteral("--profile"), profile.path(),
                          QStringLiteral("--window-size=%1,%2").arg(width).arg(kShotHeight),
                          QStringLiteral("--screenshot"), render.shot,
                          QUrl::fromLocalFile(message.view).toString()},
                         environment);
        render.report = reportIn(render.log);
        return render;
    }

    // WebKitGTK in one process for every page, on a private X server.
    void webkit(QList<Message>& messages)
    {
        // After the script come four arguments per page: width, height, the page URL and the
        // screenshot path, in message order and then Widths order. Output lines are matched to
        // renders only by position, so the script has to report pages in that same order.
        QStringList arguments{QStringLiteral(TEST_SOURCE_DIR "/webkit-measure.py")};
        QList<Render*> renders;
        for (Message& message : messages) {
            // A failed message gets no renders and no arguments.
            if (!message.failure.isEmpty())
                continue;
            for (const int width : Widths) {
                message.renders.append(
                    {QStringLiteral("webkit"), width,
                     QDir(message.folder).filePath(QStringLiteral("webkit-%1.png").arg(width))});
                QFile::remove(message.renders.back().shot);
                arguments << QString::number(width) << QString::number(kShotHeight)
                          << QUrl::fromLocalFile(message.view).toString()
                          << message.renders.back().shot;
            }
        }
        // Pointers are taken only after every append is done, because appending to a message's
        // renders can move its earlier elements.
        for (Message& message : messages) {
            for (Render& render : message.renders)
                renders.append(&render);
        }
        // All pages in one run: as long as the whole test may take, less a margin.
        const QString output =
            run(m_python, arguments, QProcessEnvironment::systemEnvironment(), 240);
        qsizetype next = 0;
        for (const QString& line : output.split(u'\n')) {
            // Lines that do not start with MVMEASURE, and any report beyond the number of renders,
            // are ignored.
            if (!line.startsWith(QLatin1String("MVMEASURE ")) || next >= renders.size())
                continue;
            renders[next]->log = line;
            renders[next]->report = reportIn(line);
            ++next;
        }
        // When fewer reports came than there are pages, the whole output is kept in the last
        // render's log, so the failure shown for it carries the explanation.
        if (next < renders.size() && !renders.isEmpty())
            renders.back()->log = output;
    }

  private slots:
    void initTestCase()
    {
        m_chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        m_firefox = QStandardPaths::findExecutable(QStringLiteral("firefox-esr"));
        m_python = QStringLiteral("/usr/bin/python3");
        // A missing browser skips the whole test instead of failing it.
        if (m_chromium.isEmpty() || m_firefox.isEmpty())
            QSKIP("chromium and firefox-esr are needed (scripts/deps installs them)");
        // WebKitGTK is checked by importing it in the same Python that later runs the WebKit
        // script; anything other than the printed word webkit means it is not usable.
        if (run(m_python, {QStringLiteral("-c"),
                           QStringLiteral("import gi; gi.require_version('WebKit2', '4.1'); "
                                          "from gi.repository import WebKit2; print('webkit')")})
                .trimmed() != u"webkit")
            QSKIP("WebKitGTK for Python is needed (gir1.2-webkit2-4.1, python3-gi; scripts/deps)");
        // run passes systemEnvironment(), which reads the environment at call time, so the DISPLAY
        // set here reaches the WebKit script started later.
        m_display = std::make_unique<testsupport::PrivateXServer>();
        QVERIFY2(m_display->running(), "Xvfb is needed for WebKitGTK");
        m_catalogue = buildTemplateCatalogue(TemplateFolders{BuiltTemplates, {}});

        for (const TemplateItem& item : std::as_const(m_catalogue)) {
            // The blank design is left out, so only the designs with photo places are rendered.
            if (item.isBlank())
                continue;
            for (const char* way : {"composer", "mailvane-send"}) {
                Message message;
                message.design = item.displayName;
                message.way = QLatin1String(way);
                // Spaces are dropped from the folder name: "Clean Column" gives
                // engines/CleanColumn/composer.
                message.folder = QDir(Artefacts).filePath(QString(item.displayName).remove(u' ') +
                                                          u'/' + message.way);
                // A message whose build failed is still appended, so its rows fail with the reason
                // instead of vanishing.
                makeMessage(message);
                m_messages.append(message);
            }
        }
        // Our six designs, each made two ways.
        QCOMPARE(m_messages.size(), 12);

        // The three engines side by side: WebKit works through all pages in one process,
        // Chromium and Firefox take them one by one.
        QList<Message> forWebkit = m_messages;
        // Each engine thread gets its own copy of the list, so no two threads write to the same
        // one; the copies keep m_messages' order, which the merge below depends on.
        QList<Message> forChromium = m_messages;
        QList<Message> forFirefox = m_messages;
        // Calls the given engine member for each page and width of its own list; a render with no
        // report is tried once more, and the second result is kept either way.
        const auto eachPage = [this](QList<Message>& messages,
                                     Render (TestDesignEngines::*engine)(const Message&, int)) {
            for (Message& message : messages) {
                if (!message.failure.isEmpty())
                    continue;
                for (const int width : Widths) {
                    // A browser that starts while the machine is busy may give up before the
                    // page loads: once more before that counts.
                    Render render = (this->*engine)(message, width);
                    if (render.report.isEmpty())
                        render = (this->*engine)(message, width);
                    message.renders.append(render);
                }
            }
        };
        // The lambdas capture the lists by reference, so the lists must outlive the waits below.
        QList<QThread*> engines{
            QThread::create([&] { webkit(forWebkit); }),
            QThread::create([&] { eachPage(forChromium, &TestDesignEngines::chromium); }),
            QThread::create([&] { eachPage(forFirefox, &TestDesignEngines::firefox); })};
        for (QThread* engine : engines)
            engine->start();
        // Each thread is waited for before it is deleted and before its list is read.
        for (QThread* engine : engines) {
            engine->wait();
            delete engine;
        }
        // Renders are joined per index in the order Chromium, Firefox, WebKit; index i is the same
        // message in every copy, because no copy was reordered.
        for (qsizetype i = 0; i < m_messages.size(); ++i)
            m_messages[i].renders =
                forChromium[i].renders + forFirefox[i].renders + forWebkit[i].renders;
    }

    // In the message sent, every photo is as wide as the design's places say, as high as that
    // width makes it in its own proportions (attributes, for Outlook's Word engine), and no
    // wider than the box around it (styles, for the others).
    void photosTakeTheWidthOfTheirPlace_data() { showsAlike_data(); }
    void photosTakeTheWidthOfTheirPlace()
    {
        QFETCH(int, index);
        const Message& message = m_messages[index];
        QVERIFY2(message.failure.isEmpty(), qPrintable(message.failure));
        // The width each design's photo places set, by display name; a design missing from this
        // table gives 0 and fails the next check.
        const QHash<QString, int> placeWidths{{"Clean Column", 520},    {"Photo Grid", 300},
                                              {"Postcard", 300},        {"Birthday Card", 580},
                                              {"Holiday Journal", 568}, {"Dark Gallery", 520}};
        const int width = placeWidths.value(message.design);
        QVERIFY(width > 0);
        QCOMPARE(message.photoTags.size(), 4);
        // The width and height patterns accept values with or without quotes and take the first
        // match; the required leading whitespace keeps max-width inside the style from matching.
        static const QRegularExpression widthAttribute(QStringLiteral("\\swidth=\"?(\\d+)"));
        static const QRegularExpression heightAttribute(QStringLiteral("\\sheight=\"?(\\d+)"));
        static const QRegularExpression style(QStringLiteral("\\sstyle=\"([^\"]*)\""));
        for (qsizetype i = 0; i < message.photoTags.size(); ++i) {
            const QString& tag = message.photoTags[i];
            const QSize size = message.photoSizes[i];
            QVERIFY2(!tag.isEmpty(), "the photo is in the message");
            QCOMPARE(widthAttribute.match(tag).captured(1).toInt(), width);
            // The height follows the photo's proportions: a 683×1024 portrait in a 300-wide place
            // must be 450 high (300 × 1024 / 683 = 449.78, rounded).
            QCOMPARE(heightAttribute.match(tag).captured(1).toInt(),
                     qRound(qreal(width) * size.height() / size.width()));
            // Spaces are stripped so that "max-width: 100%" also counts.
            const QString declarations = style.match(tag).captured(1).remove(u' ');
            QVERIFY2(declarations.contains(u"max-width:100%") &&
                         declarations.contains(u"height:auto"),
                     qPrintable(tag));
        }
    }

    // One row per message, named by design and way and carrying its index into m_messages;
    // photosTakeTheWidthOfTheirPlace reuses these rows. Data functions run after initTestCase, so
    // m_messages is already filled.
    void showsAlike_data()
    {
        QTest::addColumn<int>("index");
        for (qsizetype i = 0; i < m_messages.size(); ++i)
            QTest::addRow("%s, %s", qPrintable(m_messages[i].design), qPrintable(m_messages[i].way))
                << int(i);
    }
    void showsAlike()
    {
        QFETCH(int, index);
        const Message& message = m_messages[index];
        QVERIFY2(message.failure.isEmpty(), qPrintable(message.failure));
        // Two widths for each of three engines makes six renders.
        QCOMPARE(message.renders.size(), 3 * Widths.size());
        QCOMPARE(message.photoParts.size(), 4);
        QString text;
        QString textFrom;
        for (const Render& render : message.renders) {
            const QString where = QStringLiteral("%1 at %2 px (%3)")
                                      .arg(render.engine)
                                      .arg(render.width)
                                      .arg(render.shot);
            QVERIFY2(!render.report.isEmpty(),
                     qPrintable(where + QStringLiteral(": no report\n") + render.log.right(2000)));
            QVERIFY2(QFile::exists(render.shot),
                     qPrintable(where + QStringLiteral(": no screenshot")));
            const QJsonObject& report = render.report;
            // client is the width the page can show without scrolling, and the page may take no
            // more than that.
            const double client = report[QLatin1String("client")].toDouble();
            // Each engine must give the page a window exactly as wide as asked; for Chromium at
            // 375 that window is the frame.
            QVERIFY2(report[QLatin1String("inner")].toInt() == render.width,
                     qPrintable(where + QStringLiteral(": window %1 px wide")
                                            .arg(report[QLatin1String("inner")].toInt())));
            QVERIFY2(report[QLatin1String("scroll")].toDouble() <= client,
                     qPrintable(where + QStringLiteral(": %1 px wide in a window of %2 px")
                                            .arg(report[QLatin1String("scroll")].toDouble())
                                            .arg(client)));
            QStringList shownPhotos;
            QHash<QString, QJsonObject> photoBoxes;
            for (const QJsonValue& value : report[QLatin1String("images")].toArray()) {
                const QJsonObject image = value.toObject();
                const QString src = image[QLatin1String("src")].toString();
                const QString what = where + u' ' + src;
                // Every image on the page must load and take up space, not only the photos.
                QVERIFY2(image[QLatin1String("complete")].toBool() &&
                             image[QLatin1String("natural")].toInt() > 0,
                         qPrintable(what + QStringLiteral(": not loaded")));
                QVERIFY2(image[QLatin1String("width")].toDouble() > 0 &&
                             image[QLatin1String("height")].toDouble() > 0,
                         qPrintable(what + QStringLiteral(": not shown")));
                // Half a pixel of slack on each side absorbs sub-pixel layout: a right edge of
                // 375.4 in a 375-pixel client passes, while 375.6 fails.
                QVERIFY2(image[QLatin1String("left")].toDouble() >= -0.5 &&
                             image[QLatin1String("right")].toDouble() <= client + 0.5,
                         qPrintable(what + QStringLiteral(": shown from %1 to %2 px")
                                               .arg(image[QLatin1String("left")].toDouble())
                                               .arg(image[QLatin1String("right")].toDouble())));
                // Images are matched to photos by src, which after the rewrite is the part's file
                // URL.
                if (message.photoParts.contains(src)) {
                    shownPhotos.append(src);
                    photoBoxes.insert(src, image);
                }
            }
            // The grid shows two photos side by side where there is room for both.
            if (message.design == u"Photo Grid" && render.width == 800) {
                // Side by side here means tops within one pixel of each other and the second photo
                // starting at or to the right of the first photo's right edge.
                const QJsonObject first = photoBoxes.value(message.photoParts.value(0));
                const QJsonObject second = photoBoxes.value(message.photoParts.value(1));
                QVERIFY2(qAbs(first[QLatin1String("top")].toDouble() -
                              second[QLatin1String("top")].toDouble()) < 1 &&
                             second[QLatin1String("left")].toDouble() >=
                                 first[QLatin1String("right")].toDouble(),
                         qPrintable(where + QStringLiteral(": the first two photos are not side "
                                                           "by side")));
            }
            // Comparing sorted lists means each photo must be shown exactly once, in whatever
            // order the page places them.
            shownPhotos.sort();
            QStringList parts = message.photoParts;
            parts.sort();
            QVERIFY2(shownPhotos == parts, qPrintable(where + QStringLiteral(": photos shown: ") +
                                                      shownPhotos.join(u", ")));
            const QString shownText = report[QLatin1String("text")].toString();
            // The sender's name or address must be on the page, which shows that the design's text
            // was expanded.
            QVERIFY2(shownText.contains(u"Ana Lima") || shownText.contains(u"ana@example.org"),
                     qPrintable(where + QStringLiteral(": ") + shownText));
            // The first render's text becomes the reference, and every other engine and width must
            // show exactly the same text, with whitespace already collapsed by the script.
            if (textFrom.isEmpty()) {
                text = shownText;
                textFrom = where;
            } else {
                QVERIFY2(shownText == text,
                         qPrintable(where + QStringLiteral(": ") + shownText +
                                    QStringLiteral("\n") + textFrom + QStringLiteral(": ") + text));
            }
        }
    }
};

QTEST_MAIN(TestDesignEngines)
#include "tst_DesignEngines.moc"
