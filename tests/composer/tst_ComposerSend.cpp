/*
 * Tests the composer's Send from the editor's document to the message a real SMTP server receives,
 * using Python server scripts started as child processes: one writes each message it accepts into
 * an inbox folder along with a JSON file of envelope facts, the other plays a scripted
 * conversation. Helpers build a message the way the photo strip and template code would, then the
 * tests either call exportMessageBody to read the body file directly or click Send with a
 * DialogWatcher answering the boxes and watching the progress window. A received message is parsed
 * by a Python reader script into JSON for the checks. initTestCase writes the sample pictures, the
 * certificates and the stored account once for all tests; tests that lower the reply timeout
 * restore it before their second send. The last tests check the discard question when the composer
 * is closed, inside and outside the modal run.
 */
#include "composer/ComposerWindow.h"
#include "composer/MessageSender.h"
#include "composer/PlacedPictures.h"
#include "composer/TemplateApplier.h"
#include "editor/MessageEditor.h"
#include "hostlink/ModalLoop.h"
#include "mail/body/MessageBody.h"
#include "mail/export/PageBackground.h"
#include "mail/mime/ContentId.h"
#include "mail/smtp/DeliveryErrorMessage.h"
#include "photos/core/FitPlan.h"
#include "platform/FormatByteSize.h"
#include "settings/DeliverySettings.h"
#include "settings/PluginSettings.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextFrame>
#include <QTimer>

#include <functional>
#include <memory>

using testsupport::fileSha256;
using testsupport::PythonPeer;
using testsupport::readFile;
using testsupport::TestCertificates;

namespace {

// Scripts run by PythonPeer and by parseMessage, plus the build path of the command-line send tool
// used for comparison.
const QString kServer = testsupport::aiosmtpdServerScript();
const QString kScriptedServer = testsupport::scriptedSmtpServerScript();
const QString kReader = testsupport::readReceivedScript();
const QString kMailvaneSend = QStringLiteral(MAILVANE_BUILD_DIR "/bin/mailvane-send");

// Two To recipients, one with a display name; the same string must come back in the parsed header
// and in the status bar's sent line.
const QString kTo = QStringLiteral("Bob Stone <bob@example.net>, carol@example.com");
const QString kCc = QStringLiteral("Dave Lee <dave@example.org>");
// An em dash, accented letters and a percent sign, so the subject needs header encoding and must
// still read back equal.
const QString kSubject = QStringLiteral("Photos \u2014 \u00e9t\u00e9 100%");
// The question the composer asks before closing with unsent changes.
const QString kDiscard = QStringLiteral("Discard this message?");

// A pattern fixed by the seed, so pictures of different seeds differ byte for byte and can be told
// apart by their SHA-256; e.g. seed 1 starts the red channel at 40 and sets blue to 60.
bool writeJpeg(const QString& path, int seed, QSize size = QSize(64, 48))
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 4 + seed * 40) & 255, (y * 5) & 255, seed * 60 & 255));
    }
    // Quality 90; false if saving fails, which initTestCase checks.
    return image.save(path, "JPEG", 90);
}

// Noise does not compress: many megabytes on the wire, for an upload that takes a while.
bool writeNoisyJpeg(const QString& path, QSize size)
{
    // Each pixel a random 32-bit value with alpha forced opaque; at 3000 x 2000 and quality 98
    // this stays megabytes after JPEG, long enough to cancel during the upload.
    QImage image(size, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < size.height(); ++y) {
        // RGB32 pixels are 32 bits each, so a scan line can be written as QRgb values.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = random->generate() | 0xff000000u;
    }
    return image.save(path, "JPEG", 98);
}

QJsonObject readJson(const QByteArray& data)
{
    // Output that is not a JSON object gives an empty object, so the later lookups yield undefined
    // values and the comparisons fail rather than crash.
    return QJsonDocument::fromJson(data).object();
}

// Python's email package reads a received message (read_received.py).
QJsonObject parseMessage(const QString& eml)
{
    // Runs the reader with the system Python 3; on a timeout or a non-zero exit its stderr is
    // logged, and whatever it printed is still parsed.
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {kReader, eml});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        qWarning("%s", reader.readAllStandardError().constData());
    return readJson(reader.readAllStandardOutput());
}

// A message with the parts that differ from one making to the next made equal: the boundary,
// the date and the message identifier.
QByteArray withoutVariableParts(QByteArray message)
{
    // Only the first boundary parameter found is taken, and every occurrence of it, in the header
    // and on each delimiter line, becomes "BOUNDARY".
    const QRegularExpression boundary(QStringLiteral("boundary=\"([^\"]+)\""));
    const QRegularExpressionMatch match = boundary.match(QString::fromLatin1(message));
    if (match.hasMatch())
        message.replace(match.captured(1).toLatin1(), "BOUNDARY");
    // Removes the whole Date and Message-ID lines with their CR LF; the multiline option lets ^
    // match at the start of every line.
    static const QRegularExpression variable(QStringLiteral("^(Date|Message-ID): [^\r]*\r\n"),
                                             QRegularExpression::MultilineOption);
    // Latin-1 maps each byte to one character and back, so the bytes outside these lines come out
    // unchanged.
    return QString::fromLatin1(message).remove(variable).toLatin1();
}

// Answers the windows a send opens, as a user would, every few milliseconds: notes the text of
// every message box and answers it (OK, or where it asks `answer`, or the Escape key when
// `escapeAtQuestion` is set), and while the progress window is up notes what it shows, how long
// the window's thread was ever kept from turning, and clicks its Cancel once `cancelWhen` says
// so.
class DialogWatcher : public QObject
{
  public:
    // The text of every message box seen, in the order they appeared.
    QStringList boxes;
    // Clicked only when the box has no OK button and escapeAtQuestion is not set.
    QMessageBox::StandardButton answer = QMessageBox::No;
    bool escapeAtQuestion = false;
    // Counted on Show events, so even a window that was up for less than one timer tick is
    // counted.
    int progressShown = 0;
    int settingsDialogsShown = 0;
    QStringList progressTexts;
    // The largest gap between two looks while the progress window was up; with a 5 ms timer, a
    // long gap means the window's thread stopped turning.
    qint64 longestPauseMs = 0;
    qint64 progressUpMs = 0;
    std::function<bool(const QString& text)> cancelWhen;
    // Stays -1 until the one cancel click; cancelWhen is asked no more after that.
    qint64 cancelledAtMs = -1;
    qint64 progressClosedAtMs = -1;
    // Started at construction; cancelledAtMs and progressClosedAtMs are measured on it.
    QElapsedTimer clock;

    DialogWatcher()
    {
        clock.start();
        // The timer fires inside the event loops that Send runs while clickSend has not yet
        // returned, which is how boxes are answered during a synchronous click.
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(5);
        // An application-wide filter sees the progress window's Show and Hide events however
        // briefly it is up.
        qApp->installEventFilter(this);
    }

  protected:
    // The progress window's showing and closing, however short it is up.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the progress window's own widget counts; every other object's events pass through
        // untouched.
        if (watched->objectName() != u"fsProgress" || !watched->isWidgetType())
            return false;
        // The m_progressUp flag keeps a repeated Show from being counted twice and a Hide without
        // a Show from being taken as a close.
        if (event->type() == QEvent::Show && !m_progressUp) {
            m_progressUp = true;
            ++progressShown;
            m_sinceShown.start();
            // The first pause is measured from the moment the window showed.
            m_sinceLastLook.start();
        } else if (event->type() == QEvent::Hide && m_progressUp) {
            m_progressUp = false;
            progressClosedAtMs = clock.elapsed();
            // Adds this showing's time to the total, for messages that show the window more than
            // once.
            progressUpMs += m_sinceShown.elapsed();
        }
        return false;
    }

  private:
    void look()
    {
        // Message boxes come first: a box is answered before anything about the progress window is
        // noted.
        if (auto* box = qobject_cast<QMessageBox*>(testsupport::activeModal())) {
            boxes.append(box->text());
            // A box with an OK button is always answered OK; otherwise Escape when
            // escapeAtQuestion is set, else the answer button.
            QAbstractButton* button = box->button(QMessageBox::Ok);
            if (!button && escapeAtQuestion) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            if (!button)
                button = box->button(answer);
            button->click();
            return;
        }
        // The mail settings dialog that Send opens for incomplete settings: left as it was.
        if (QWidget* modal = testsupport::activeModal();
            modal && modal->objectName() == u"fsSMTP") {
            ++settingsDialogsShown;
            modal->close();
            return;
        }
        // Nothing to watch while the progress window is not up.
        if (!m_progressUp)
            return;
        QWidget* progress = nullptr;
        // Searched among top-level windows because the progress window need not be the active
        // modal.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == u"fsProgress" && window->isVisible())
                progress = window;
        }
        if (!progress)
            return;
        // restart returns the time since the previous look and starts the next gap.
        longestPauseMs = std::max(longestPauseMs, m_sinceLastLook.restart());
        const QString text = progress->findChild<QLabel*>(QStringLiteral("LInfo"))->text();
        // A text is noted only when it differs from the last, so progressTexts lists the steps in
        // order.
        if (progressTexts.isEmpty() || progressTexts.last() != text)
            progressTexts.append(text);
        // Cancel is clicked at most once, the first time cancelWhen accepts the shown text.
        if (cancelWhen && cancelledAtMs < 0 && cancelWhen(text)) {
            cancelledAtMs = clock.elapsed();
            QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("bCancel")),
                              Qt::LeftButton);
        }
    }

    QTimer m_timer;
    bool m_progressUp = false;
    QElapsedTimer m_sinceShown;
    QElapsedTimer m_sinceLastLook;
};

} // namespace

namespace mv {

// The composer's Send, from the editor's document to the message a real SMTP server receives.
// Pictures are placed as the photo strip places them (the editor names each by its full path and
// PlacedFiles records it) and a design's pictures as applying a template leaves them (entries of
// TemplateFiles in the working folder, named by their entries).
class TestComposerSend : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // Server certificate, key and CA file made in initTestCase under the test's folder.
    TestCertificates m_certificates;
    QString m_photo;        // "photo one.jpg"
    QString m_odd;          // "été 100%.jpg"
    QString m_bigPhoto;     // megabytes of noise
    QString m_design;       // a design's picture to copy into the working folder
    QString m_unlisted;     // a picture on disk that is neither placed nor part of a design
    MailSettings m_account; // as written to the store

    // Shows and activates a fresh composer; a window that does not become active is only warned
    // about, so the test goes on.
    std::unique_ptr<ComposerWindow> openComposer()
    {
        auto composer = std::make_unique<ComposerWindow>();
        composer->show();
        composer->activateWindow();
        if (!QTest::qWaitForWindowActive(composer.get()))
            qWarning("the composer did not become active");
        return composer;
    }

    // The composer's editor, found by object name; null if there is no such child.
    static MessageEditor* editor(ComposerWindow& composer)
    {
        return composer.findChild<MessageEditor*>(QStringLiteral("WYSIWYGEditor"));
    }

    // Sets a header combo's edit text, the way typing into the field would leave it.
    static void setField(ComposerWindow& composer, const char* name, const QString& text)
    {
        composer.findChild<QComboBox*>(QLatin1String(name))->setEditText(text);
    }

    // Appends text at the end of the document and leaves the editor's cursor there, so later
    // inserts follow it.
    static void addText(ComposerWindow& composer, const QString& text)
    {
        QTextCursor cursor = editor(composer)->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        editor(composer)->setTextCursor(cursor);
    }

    // As insertPhotoFile places a photo: the editor names it by its full path, PlacedFiles
    // records it.
    static void placePhoto(ComposerWindow& composer, const QString& path)
    {
        // The picture is in the document first and then recorded with host id -1, the way a
        // picture with no host item is recorded.
        insertPicture(composer, path);
        composer.placedPictures().add(path, -1);
    }

    // Inserts an image at the end named by the string given, either a full path or a path relative
    // to the working folder.
    static void insertPicture(ComposerWindow& composer, const QString& name)
    {
        QTextCursor cursor = editor(composer)->textCursor();
        cursor.movePosition(QTextCursor::End);
        QTextImageFormat picture;
        picture.setName(name);
        cursor.insertImage(picture);
        editor(composer)->setTextCursor(cursor);
    }

    // As applying a template leaves a design's picture: extracted into the working folder, its
    // entry (with the package's "\") in TemplateFiles, named in the document by the entry.
    void placeDesignPicture(ComposerWindow& composer, const QString& entry, bool show = true)
    {
        // The package entry in file-system form, e.g. "images\\paper.gif" becomes
        // "images/paper.gif", the same form frameLines gives the page background.
        const QString relative = packageEntryPath(entry);
        const QString target = QDir(composer.workingFolder()).filePath(relative);
        // Creates the entry's subfolder inside the working folder.
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not overwrite, so if the target already exists the earlier file stays.
        QFile::copy(m_design, target);
        // As a draft taken back leaves them: the entry among the template's files.
        composer.templates().takeBackDraft(
            -1, QString(), composer.templates().templateFiles() + QStringList{entry});
        // With show false the picture is only on disk and listed, as for a page background, and
        // the document does not show it inline.
        if (show)
            insertPicture(composer, relative);
    }

    // A copy of the stored account aimed at a test server. The tests use secure type 0 for plain,
    // 2 for STARTTLS and 3 for TLS from the connect; the password decides whether the logon
    // succeeds.
    MailSettings accountFor(quint16 port, int secureType, const QString& password) const
    {
        MailSettings account = m_account;
        account.SMTPPort = port;
        account.SecureConnectionType = secureType;
        account.Password = password;
        return account;
    }

    // The account as the settings dialog leaves it: stored (passwords encrypted) and in the
    // composer's record without its passwords, which Send decrypts just before the logon.
    static void useAccount(ComposerWindow& composer, MailSettings account)
    {
        composer.sender().useAccount(account);
    }

    // Through a store of the test's own: the composer reads its settings from the database.
    static void writeSetting(const char* path, const Variant& value)
    {
        // A new store is opened for every write, and the composer reads the setting from the same
        // database.
        const std::unique_ptr<SettingsManager> store = createPluginSettingsManager();
        openPluginStore(*store);
        store->writeParameter(QLatin1String(path), value);
    }

    static QString messageFile(ComposerWindow& composer)
    {
        // Where exportMessageBody writes the HTML body, inside the working folder.
        return QDir(composer.workingFolder()).filePath(QStringLiteral("message.htm"));
    }

    static QStringList bodyLines(const MessageBody& body)
    {
        // Splits on CR LF; a body ending with CR LF leaves an empty last item, which frameLines
        // checks for.
        return QString::fromUtf8(readFile(body.file)).split(QStringLiteral("\r\n"));
    }

    static void clickSend(ComposerWindow& composer)
    {
        // The click runs the whole Send, with its boxes and progress window, before it returns.
        composer.findChild<QAbstractButton*>(QStringLiteral("bSend"))->click();
    }

    static std::unique_ptr<PythonPeer> startServer(const QStringList& arguments)
    {
        auto server = std::make_unique<PythonPeer>();
        QString error;
        // A server that fails to start is logged and gives nullptr, which every caller checks with
        // QVERIFY.
        if (!server->start(kServer, arguments, &error)) {
            qWarning("%s", qPrintable(error));
            return nullptr;
        }
        return server;
    }

    QStringList serverArguments(const QString& mode, const QString& inbox) const
    {
        // A plain server takes no logon; any other mode gets the certificate, the key and the user
        // with the password "secret", so accountFor(..., "secret") logs on and "wrong" is refused.
        QStringList arguments{"--mode", mode, "--folder", inbox};
        if (mode != u"plain")
            arguments << "--cert" << m_certificates.serverCert << "--key"
                      << m_certificates.serverKey << "--user" << m_account.UserName << "--password"
                      << "secret";
        return arguments;
    }

    QString newInbox(const QString& name)
    {
        // One inbox per use and data row, blanks made underscores, e.g. "deliver" in the row
        // "plain, Send button" gives "inbox-deliver-plain,_Send_button".
        const QString inbox = m_folder.filePath(QStringLiteral("inbox-%1-%2")
                                                    .arg(name, QString(QTest::currentDataTag()))
                                                    .replace(u' ', u'_'));
        QDir().mkpath(inbox);
        return inbox;
    }

    // A second Send after whatever happened before delivers the message.
    void secondSendWorks(ComposerWindow& composer)
    {
        // A fresh STARTTLS server with the right password, so whatever state the first Send left
        // must not stop this one.
        const QString inbox = newInbox(QStringLiteral("second"));
        const auto server = startServer(serverArguments(QStringLiteral("starttls"), inbox));
        QVERIFY(server);
        useAccount(composer, accountFor(server->port(), 2, QStringLiteral("secret")));
        DialogWatcher watcher;
        clickSend(composer);
        // No box at all: the send went through without an error.
        QVERIFY2(watcher.boxes.isEmpty(), qPrintable(watcher.boxes.join(u'|')));
        QVERIFY(QFile::exists(QDir(inbox).filePath(QStringLiteral("message-1.eml"))));
        // The composer stays open after a successful send.
        QVERIFY(composer.isVisible());
    }

  private slots:
    void initTestCase()
    {
        // Everything the tests write lives under this one temporary folder.
        QVERIFY(m_folder.isValid());
        QString error;
        QVERIFY2(m_certificates.create(m_folder.filePath(QStringLiteral("pki")), &error),
                 qPrintable(error));
        m_photo = m_folder.filePath(QStringLiteral("photo one.jpg"));
        m_odd = m_folder.filePath(QStringLiteral("\u00e9t\u00e9 100%.jpg"));
        m_bigPhoto = m_folder.filePath(QStringLiteral("big.jpg"));
        m_design = m_folder.filePath(QStringLiteral("design.gif"));
        m_unlisted = m_folder.filePath(QStringLiteral("unlisted.jpg"));
        QVERIFY(writeJpeg(m_photo, 1));
        QVERIFY(writeJpeg(m_odd, 2));
        QVERIFY(writeJpeg(m_unlisted, 3));
        // Only the upload-cancel test uses this big noisy picture.
        QVERIFY(writeNoisyJpeg(m_bigPhoto, QSize(3000, 2000)));
        // The design picture is copied from the project's test data.
        QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/mail/frame.gif"), m_design));

        m_account.UserName = QStringLiteral("ann@example.org");
        m_account.FromName = QStringLiteral("Ann Lee");
        m_account.Password = QStringLiteral("secret");
        m_account.SMTPServer = QStringLiteral("localhost");
        // Port 25 is what the store holds; every sending test aims the account at its own server's
        // port through accountFor.
        m_account.SMTPPort = 25;
        auto store = createPluginSettingsManager();
        openPluginStore(*store);
        writeMailSettings(*store, m_account);
        // The CA file made above, so the composer accepts the test servers' certificates.
        store->writeParameter(QLatin1String(param::kExtraCAFile), Variant(m_certificates.caFile));
        // 20 seconds here; the scripted failures lower it to 1 and expect the stall to pass in at
        // least 900 ms.
        store->writeParameter(QLatin1String(param::kReplyTimeout), Variant(qint32(20)));
    }

    // --- the body file ----------------------------------------------------------------------

    void frameLines_data()
    {
        // An empty colour leaves the page with no background colour set.
        QTest::addColumn<QString>("colour"); // of the page; empty: none
        QTest::addColumn<QList<int>>("margins");
        QTest::addColumn<QString>("pagePicture"); // "design", "chosen" or none
        QTest::addColumn<QString>("bodyLine");
        // Margins in the order left, top, right, bottom, as applied to the root frame below.
        const QList<int> five{5, 5, 5, 5};
        QTest::newRow("plain page") << "" << five << ""
                                    << "<body leftmargin=5 topmargin=5 rightmargin=5 "
                                       "bottommargin=5>";
        // Uneven margins show each value lands in its own attribute, zero included.
        QTest::newRow("coloured page, own margins")
            << "#ffe4c4" << QList<int>{10, 2, 7, 0} << ""
            << "<body bgcolor=#ffe4c4 leftmargin=10 topmargin=2 rightmargin=7 bottommargin=0>";
        // The design's page picture reaches the recipient as a part of the message.
        QTest::newRow("page picture of the design")
            << "#000080" << five << "design"
            << "<body bgcolor=#000080 background=\"cid:images/paper.gif\" leftmargin=5 "
               "topmargin=5 rightmargin=5 bottommargin=5>";
        // A page picture the user chose with the background command travels too.
        QTest::newRow("page picture chosen by the user")
            << "" << five << "chosen"
            << "<body background=\"cid:unlisted.jpg\" leftmargin=5 topmargin=5 rightmargin=5 "
               "bottommargin=5>";
    }
    void frameLines()
    {
        QFETCH(QString, colour);
        QFETCH(QList<int>, margins);
        QFETCH(QString, pagePicture);
        QFETCH(QString, bodyLine);
        const auto composer = openComposer();
        // Resetting the page first makes the root frame's format known before the margins and
        // colour are set.
        TemplateApplier::resetPage(*editor(*composer)->document());
        QTextFrame* root = editor(*composer)->document()->rootFrame();
        QTextFrameFormat page = root->frameFormat();
        if (!colour.isEmpty())
            page.setBackground(QColor(colour));
        page.setLeftMargin(margins[0]);
        page.setTopMargin(margins[1]);
        page.setRightMargin(margins[2]);
        page.setBottomMargin(margins[3]);
        if (pagePicture == u"design") {
            // show false: the design's picture is the page background only and is not inline.
            placeDesignPicture(*composer, QStringLiteral("images\\paper.gif"), false);
            // The background URL is the entry in forward-slash form relative to the working
            // folder.
            page.setProperty(QTextFormat::BackgroundImageUrl, QStringLiteral("images/paper.gif"));
        }
        root->setFrameFormat(page);
        if (pagePicture == u"chosen")
            setDocumentPageBackground(*editor(*composer)->document(), {QColor(), m_unlisted},
                                      QImage(m_unlisted));
        addText(*composer, QStringLiteral("Dear Bob, greetings from the coast."));

        // Builds the body file without sending; a failure carries its reason in error().
        const Result<MessageBody> body = composer->sender().exportMessageBody();
        QVERIFY2(body, qPrintable(body.error()));
        QCOMPARE(body->file, messageFile(*composer));
        const QStringList lines = bodyLines(*body);
        // Three head lines, the body line, the content, the closing line and the empty item after
        // the last CR LF make at least seven.
        QVERIFY(lines.size() >= 7);
        QCOMPARE(lines[0], QStringLiteral("<html><head><title>Message</title>"));
        QCOMPARE(lines[1],
                 QStringLiteral(
                     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"));
        QCOMPARE(lines[2], QStringLiteral("</head>"));
        QCOMPARE(lines[3], bodyLine);
        // Every line ends with CR LF, the last one included.
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines[lines.size() - 2], QStringLiteral("</body></html>"));
        QVERIFY(lines.mid(4, lines.size() - 6).join(u'\n').contains(u"greetings from the coast"));
        // A page picture travels as one picture part; plain pages carry none.
        QCOMPARE(body->pictures.size(), pagePicture.isEmpty() ? 0 : 1);
    }

    // Each picture is referenced as "cid:" + the identifier contentIdForName gives its file name
    // (a design's picture: its entry, folder and all), which its part carries.
    void pictureReferences_data()
    {
        QTest::addColumn<QString>("kind"); // "design" or "photo"
        QTest::addColumn<QString>("name");
        QTest::newRow("design picture") << "design"
                                        << "frame.gif";
        QTest::newRow("placed photo") << "photo"
                                      << "sunset.jpg";
        QTest::newRow("percent sign") << "photo"
                                      << "100% sun.jpg";
        QTest::newRow("blanks and non-ASCII") << "photo"
                                              << "\u00e9t\u00e9 \u00e0 la mer.jpg";
    }
    void pictureReferences()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        const auto composer = openComposer();
        addText(*composer, QStringLiteral("Look: "));
        QString file;
        if (kind == u"design") {
            // The entry carries the package's backslash; its file lands under images/ in the
            // working folder.
            placeDesignPicture(*composer, QStringLiteral("images\\") + name);
            file = QDir(composer->workingFolder()).filePath(QStringLiteral("images/") + name);
        } else {
            // Placed from a subfolder, so the body must not leak that folder into the HTML.
            file = m_folder.filePath(QStringLiteral("photos/") + name);
            QDir().mkpath(QFileInfo(file).path());
            QVERIFY(QFile::copy(m_photo, file));
            placePhoto(*composer, file);
        }
        const Result<MessageBody> body = composer->sender().exportMessageBody();
        QVERIFY2(body, qPrintable(body.error()));
        // A design picture's identifier comes from its entry path with its folder, a photo's from
        // its bare file name.
        const QString id =
            contentIdForName(kind == u"design" ? QStringLiteral("images/") + name : name);
        QCOMPARE(body->pictures.size(), 1);
        QCOMPARE(body->pictures[0].contentId, id);
        // The part's name is the file name alone, even for a design picture in a subfolder.
        QCOMPARE(body->pictures[0].name, name);
        // Canonical paths make the relative and absolute forms of the same file compare equal.
        QCOMPARE(QFileInfo(body->pictures[0].file).canonicalFilePath(),
                 QFileInfo(file).canonicalFilePath());
        const QString html = QString::fromUtf8(readFile(body->file));
        QVERIFY2(html.contains(QStringLiteral("src=\"cid:") + id + u'"'), qPrintable(html));
        // Exactly one picture reference in the whole body.
        QCOMPARE(html.count(QStringLiteral("src=")), 1);
        // No local folder path appears in the HTML.
        QVERIFY(!html.contains(QFileInfo(file).path()));
    }

    // Only what the body shows travels: a picture taken out of the document is no part of the
    // message, whichever way it went.
    void onlyShownPicturesTravel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Delete key") << "Delete";
        QTest::newRow("Backspace key") << "Backspace";
        QTest::newRow("undone") << "undo";
        QTest::newRow("design switched") << "design";
    }
    void onlyShownPicturesTravel()
    {
        QFETCH(QString, how);
        const auto composer = openComposer();
        MessageEditor* text = editor(*composer);
        text->setFocus();
        addText(*composer, QStringLiteral("Kept: "));
        // This photo must survive every way of removing the second picture.
        placePhoto(*composer, m_photo);
        addText(*composer, QStringLiteral(" dropped: "));
        // The picture to be removed: a design picture for the design switch, otherwise the photo
        // whose name contains "100%".
        if (how == u"design")
            placeDesignPicture(*composer, QStringLiteral("images\\old.gif"));
        else
            placePhoto(*composer, m_odd);

        QTextCursor cursor = text->textCursor();
        cursor.movePosition(QTextCursor::End);
        if (how == u"Delete") {
            // Left from the end puts the cursor just before the last picture, so Delete removes
            // it.
            cursor.movePosition(QTextCursor::Left);
            text->setTextCursor(cursor);
            QTest::keyClick(text, Qt::Key_Delete);
        } else if (how == u"Backspace") {
            text->setTextCursor(cursor);
            QTest::keyClick(text, Qt::Key_Backspace);
        } else if (how == u"undo") {
            // Undo takes back the last insertion, the picture; the placed list still names it, so
            // the body must go by the document, not by that list.
            text->undo();
        } else {
            // The new design's document; the old design's entries are still listed.
            text->setHtml(QStringLiteral("<p>New design <img src=\"%1\"></p>").arg(m_photo));
        }
        // The document no longer names the removed picture, whichever it was.
        QVERIFY(!text->toHtml().contains(u"old.gif") && !text->toHtml().contains(u"100%"));

        const Result<MessageBody> body = composer->sender().exportMessageBody();
        QVERIFY2(body, qPrintable(body.error()));
        QCOMPARE(body->pictures.size(), 1);
        QCOMPARE(body->pictures[0].contentId, contentIdForName(QStringLiteral("photo one.jpg")));
        const QString html = QString::fromUtf8(readFile(body->file));
        // Only the kept photo is referenced.
        QCOMPARE(html.count(QStringLiteral("cid:")), 1);
        // (The kept photo's style limits it to the width of its box: "max-width:100%".)
        QVERIFY(!html.contains(u"old.gif") &&
                !QString(html).remove(QStringLiteral("max-width:100%")).contains(u"100"));
    }

    void samePictureTwiceIsOnePart()
    {
        const auto composer = openComposer();
        placePhoto(*composer, m_photo);
        addText(*composer, QStringLiteral(" and again "));
        placePhoto(*composer, m_photo);
        const Result<MessageBody> body = composer->sender().exportMessageBody();
        QVERIFY2(body, qPrintable(body.error()));
        // The same file placed twice becomes one part, referenced twice in the body.
        QCOMPARE(body->pictures.size(), 1);
        const QString html = QString::fromUtf8(readFile(body->file));
        QCOMPARE(html.count(QStringLiteral("src=\"cid:") + body->pictures[0].contentId + u'"'), 2);
    }

    // --- before anything is built ------------------------------------------------------------

    void invalidSettings()
    {
        const auto composer = openComposer();
        addText(*composer, QStringLiteral("Hello"));
        setField(*composer, "cbTo", QStringLiteral("bob@example.net"));
        // An empty account, which the composer finds incomplete.
        useAccount(*composer, MailSettings{});
        DialogWatcher watcher;
        clickSend(*composer);
        // The settings dialog comes first; the box only when the settings are still incomplete.
        QCOMPARE(watcher.settingsDialogsShown, 1);
        QCOMPARE(watcher.boxes, QStringList{QStringLiteral("Invalid settings")});
        QCOMPARE(watcher.progressShown, 0);
        // No body file was written, so nothing was built before the check failed.
        QVERIFY(!QFile::exists(messageFile(*composer)));
    }

    void recipientsCheckedFirst_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("message");
        // A missing To fails even when CC has an address.
        QTest::newRow("no To") << ""
                               << "dave@example.org"
                               << "Invalid address";
        // A refused token is quoted on the box's second line as it was typed.
        QTest::newRow("refused To token") << "bob@example.net, bob at example"
                                          << ""
                                          << "Invalid address\nbob at example";
        QTest::newRow("refused CC token") << "bob@example.net"
                                          << "Dave <dave @example.org>"
                                          << "Invalid address\nDave <dave @example.org>";
    }
    void recipientsCheckedFirst()
    {
        QFETCH(QString, to);
        QFETCH(QString, cc);
        QFETCH(QString, message);
        const auto composer = openComposer();
        placePhoto(*composer, m_photo);
        setField(*composer, "cbTo", to);
        setField(*composer, "cbCC", cc);
        useAccount(*composer, m_account);
        // Confirms the edit text took, so the box is caused by the address itself.
        QCOMPARE(composer->findChild<QComboBox*>("cbCC")->currentText(), cc);
        DialogWatcher watcher;
        clickSend(*composer);
        QVERIFY2(watcher.boxes == QStringList{message}, qPrintable(watcher.boxes.join(u'|')));
        // Addresses are checked before any connection: no progress window was shown.
        QCOMPARE(watcher.progressShown, 0);
        QVERIFY(!QFile::exists(messageFile(*composer)));
    }

    // --- delivery -----------------------------------------------------------------------------

    // The limit the server announces at EHLO is learned at the send and kept per server: the
    // status bar shows it beside the message size (as sent) once the message comes within 80 %
    // of it, in this composer and in the next.
    void statusBarShowsTheServerLimit_data()
    {
        QTest::addColumn<double>("share"); // of the limit the message takes as sent
        QTest::addColumn<bool>("shown");
        QTest::newRow("within 80 %") << 0.9 << true;
        QTest::newRow("below 80 %") << 0.5 << false;
    }
    void statusBarShowsTheServerLimit()
    {
        QFETCH(double, share);
        QFETCH(bool, shown);
        // A photo large enough that the text and the header lines hardly count.
        const QString photo = testsupport::samplePhoto(QStringLiteral("alpine-lake.jpg"));
        const qint64 photoBytes = QFileInfo(photo).size();
        // The limit is chosen so the message takes the given share of it: a photo of 1,000,000
        // bytes on the wire gives a limit of 1,111,111 at 0.9 (90 %, shown) and 2,000,000 at 0.5
        // (50 %, not shown).
        const qint64 limit = qint64(mv::wireBytes(photoBytes) / share);
        const QString inbox = newInbox(QStringLiteral("limit"));
        // The server announces the limit in its EHLO reply.
        const auto server = startServer(serverArguments(QStringLiteral("plain"), inbox)
                                        << "--size-limit" << QString::number(limit));
        QVERIFY(server);
        // Before any send the panel shows the file's own size; once the limit shows, it shows the
        // size on the wire beside the limit.
        const QString plain = QStringLiteral("Message size: ") + mv::formatByteSize(photoBytes);
        const QString beside =
            QStringLiteral("Message size: %1 of %2 allowed")
                .arg(mv::formatByteSize(mv::wireBytes(photoBytes)), mv::formatByteSize(limit));
        {
            const auto composer = openComposer();
            // A plain server with no password.
            useAccount(*composer, accountFor(server->port(), 0, QString()));
            setField(*composer, "cbTo", kTo);
            setField(*composer, "cbSubject", kSubject);
            placePhoto(*composer, photo);
            addText(*composer, QStringLiteral(" "));
            auto* panel = composer->findChild<QLabel*>("sbInfoPanel0");
            QCOMPARE(panel->text(), plain); // nothing known of the server yet
            DialogWatcher watcher;
            clickSend(*composer);
            QVERIFY2(watcher.boxes.isEmpty(), qPrintable(watcher.boxes.join(u'|')));
            // The limit learned at this send shows at once in the same composer.
            QCOMPARE(panel->text(), shown ? beside : plain);
        }
        // A second composer with no useAccount call shows the limit too, so it was kept beyond the
        // first window.
        const auto next = openComposer(); // the account as stored
        placePhoto(*next, photo);
        addText(*next, QStringLiteral(" "));
        QCOMPARE(next->findChild<QLabel*>("sbInfoPanel0")->text(), shown ? beside : plain);
    }

    void deliver_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("secureType");
        QTest::addColumn<QString>("command");
        // Plain delivery through the Send button, and STARTTLS with a logon through the menu
        // action, so both commands run the same send.
        QTest::newRow("plain, Send button") << "plain" << 0 << "bSend";
        QTest::newRow("STARTTLS with logon, menu") << "starttls" << 2 << "SendMailvane1";
    }
    void deliver()
    {
        QFETCH(QString, mode);
        QFETCH(int, secureType);
        QFETCH(QString, command);
        const QString inbox = newInbox(QStringLiteral("deliver"));
        const auto server = startServer(serverArguments(mode, inbox));
        QVERIFY(server);

        const auto composer = openComposer();
        useAccount(*composer, accountFor(server->port(), secureType, "secret"));
        setField(*composer, "cbTo", kTo);
        setField(*composer, "cbCC", kCc);
        setField(*composer, "cbSubject", kSubject);
        addText(*composer, QStringLiteral("Photos from the trip "));
        // Three pictures in order: the design's frame, then the two photos; the parsed images are
        // checked in that order.
        placeDesignPicture(*composer, QStringLiteral("images\\frame.gif"));
        placePhoto(*composer, m_photo);
        // A line starting with a dot must survive SMTP's dot-stuffing and arrive unchanged.
        addText(*composer, QStringLiteral("\n.a line that starts with a dot\n"));
        placePhoto(*composer, m_odd);
        // The document as it stood before sending, to prove the send leaves it unchanged.
        const QString document = editor(*composer)->toHtml();

        DialogWatcher watcher;
        // The times on both sides of the send allow for the minute changing during it.
        const QTime before = QTime::currentTime();
        if (command == u"bSend")
            clickSend(*composer);
        else
            composer->findChild<QAction*>(command)->trigger();
        const QTime after = QTime::currentTime();
        QVERIFY2(watcher.boxes.isEmpty(), qPrintable(watcher.boxes.join(u'|')));
        // The progress window was shown exactly once.
        QCOMPARE(watcher.progressShown, 1);
        // The send says so where the user looks.
        const QString sentLine = composer->findChild<QLabel*>("sbInfoPanel1")->text();
        const auto sentAt = [&](const QTime& time) {
            // The sent line lists To then CC, with the time as hours and minutes.
            return QStringLiteral("Sent to %1, %2 at %3").arg(kTo, kCc, time.toString("HH:mm"));
        };
        QVERIFY2(sentLine == sentAt(before) || sentLine == sentAt(after), qPrintable(sentLine));

        // The composer stays open with the message as it was.
        QVERIFY(composer->isVisible());
        QCOMPARE(editor(*composer)->toHtml(), document);
        QCOMPARE(composer->findChild<QComboBox*>("cbSubject")->currentText(), kSubject);

        const QString eml = QDir(inbox).filePath(QStringLiteral("message-1.eml"));
        QVERIFY(QFile::exists(eml));
        const QJsonObject parsed = parseMessage(eml);
        QCOMPARE(parsed["subject"].toString(), kSubject);
        QCOMPARE(parsed["from"].toString(), QStringLiteral("Ann Lee <ann@example.org>"));
        QCOMPARE(parsed["to"].toString(), kTo);
        QCOMPARE(parsed["cc"].toString(), kCc);
        QCOMPARE(parsed["x_mailer"].toString(), QStringLiteral("Vistrel"));
        // Python's email package found no defects in the message.
        QCOMPARE(parsed["defects"].toArray().size(), 0);
        QVERIFY(parsed["html"].toString().contains(u"Photos from the trip"));
        QVERIFY(parsed["html"].toString().contains(u".a line that starts with a dot"));
        // Three picture references in the HTML, each one matched by a part.
        QCOMPARE(parsed["references"].toArray().size(), 3);
        QCOMPARE(parsed["unresolved"].toArray().size(), 0);
        const QJsonArray images = parsed["images"].toArray();
        QCOMPARE(images.size(), 3);
        const QStringList files{m_design, m_photo, m_odd};
        for (int i = 0; i < 3; ++i) {
            const QJsonObject image = images[i].toObject();
            // A design picture arrives under its bare file name, frame.gif, without its folder.
            QCOMPARE(image["filename"].toString(),
                     i == 0 ? QStringLiteral("frame.gif") : QFileInfo(files[i]).fileName());
            // Each part's bytes equal its source file's, compared by SHA-256.
            QCOMPARE(image["sha256"].toString().toLatin1(), fileSha256(files[i]));
        }
        // The server's own record of the envelope, written beside the message.
        const QJsonObject facts = readJson(readFile(QDir(inbox).filePath("message-1.json")));
        QCOMPARE(facts["mail_from"].toString(), m_account.UserName);
        // The envelope holds the bare addresses of To and CC, without display names.
        QCOMPARE(facts["rcpt_tos"].toVariant().toStringList(),
                 (QStringList{"bob@example.net", "carol@example.com", "dave@example.org"}));
        if (mode == u"starttls") {
            // The STARTTLS run logged on with AUTH LOGIN as the account's user over TLS.
            QCOMPARE(facts["auth"].toVariant().toStringList(),
                     (QStringList{"LOGIN", m_account.UserName}));
            QVERIFY(facts["tls"].isString());
        }

        // The message as sent is no loss; a change after sending is, until it is undone.
        addText(*composer, QStringLiteral("P.S."));
        // Answering No to the discard question keeps the composer open.
        watcher.answer = QMessageBox::No;
        composer->close();
        QCOMPARE(watcher.boxes, QStringList{kDiscard});
        QVERIFY(composer->isVisible());
        // Undoing the P.S. brings the document back to what was sent, so the second close asks
        // nothing.
        editor(*composer)->undo();
        composer->close();
        QCOMPARE(watcher.boxes.size(), 1);
        QVERIFY(!composer->isVisible());
    }

    // A failure is shown in its box after the progress window has closed, the composer keeps the
    // message as it was, and a second Send works: a wrong password at a real server, and a
    // scripted server that cuts the connection at each step, refuses each command with a 4xx or
    // a 5xx, stalls in the middle of a reply, or fails the TLS handshake.
    void failuresLeaveComposerUsable_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("secureType");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("messages");
        // A failure to connect is expected to show two boxes with the same text, one after the
        // other.
        const QStringList couldNotConnect{DeliveryText::kCouldNotConnect,
                                          DeliveryText::kCouldNotConnect};
        const QStringList couldNotSend{"Could not send message."};
        const QStringList couldNotAuthenticate{"Could not authenticate."};
        // The conversation of a plain connection with a logon, step by step.
        const QStringList greeting{"S: 220 server.test ESMTP"};
        const QStringList ehlo =
            greeting + QStringList{"C: EHLO", "S: 250-server.test", "S: 250 AUTH LOGIN"};
        const QStringList user = ehlo + QStringList{"C: AUTH LOGIN", "S: 334 VXNlcm5hbWU6"};
        const QStringList password = user + QStringList{"C: user", "S: 334 UGFzc3dvcmQ6"};
        const QStringList loggedOn = password + QStringList{"C: password", "S: 235 2.7.0 Ok"};
        const QStringList mail = loggedOn + QStringList{"C: MAIL FROM"};
        const QStringList rcpt = mail + QStringList{"S: 250 2.1.0 Ok", "C: RCPT TO"};
        const QStringList data = rcpt + QStringList{"S: 250 2.1.5 Ok", "C: DATA"};
        const QStringList text = data + QStringList{"S: 354 End data with ."};
        const QStringList ended = text + QStringList{"TEXT"};
        const QStringList noScript;

        // A real STARTTLS server turning down the wrong password.
        QTest::newRow("wrong password")
            << "password" << 2 << noScript << QStringList{"Invalid username or password."};

        QTest::newRow("cut before the greeting")
            << "script" << 0 << QStringList{"CLOSE"} << couldNotConnect;
        QTest::newRow("cut at EHLO")
            << "script" << 0 << greeting + QStringList{"C: EHLO", "CLOSE"} << couldNotConnect;
        // A cut while logging on is reported as an authentication failure, not a connection
        // failure.
        QTest::newRow("cut at AUTH")
            << "script" << 0 << ehlo + QStringList{"C: AUTH", "CLOSE"} << couldNotAuthenticate;
        QTest::newRow("cut at the password")
            << "script" << 0 << password + QStringList{"C: password", "CLOSE"}
            << couldNotAuthenticate;
        QTest::newRow("cut at MAIL")
            << "script" << 0 << mail + QStringList{"CLOSE"} << couldNotSend;
        QTest::newRow("cut at RCPT")
            << "script" << 0 << rcpt + QStringList{"CLOSE"} << couldNotSend;
        QTest::newRow("cut at DATA")
            << "script" << 0 << data + QStringList{"CLOSE"} << couldNotSend;
        QTest::newRow("cut in the text")
            << "script" << 0 << text + QStringList{"C: first line", "CLOSE"} << couldNotSend;
        QTest::newRow("cut before the final reply")
            << "script" << 0 << ended + QStringList{"CLOSE"} << couldNotSend;

        QTest::newRow("421 greeting")
            << "script" << 0 << QStringList{"S: 421 4.3.2 Not now", "C: QUIT"} << couldNotConnect;
        QTest::newRow("554 greeting")
            << "script" << 0 << QStringList{"S: 554 5.3.2 Go away", "C: QUIT"} << couldNotConnect;
        QTest::newRow("421 to EHLO")
            << "script" << 0 << greeting + QStringList{"C: EHLO", "S: 421 4.3.2 Closing"}
            << couldNotConnect;
        // A 4xx to AUTH puts the reply code straight after the authentication text.
        QTest::newRow("454 to AUTH")
            << "script" << 0 << ehlo + QStringList{"C: AUTH", "S: 454 4.7.0 Try later"}
            << QStringList{"Could not authenticate.454"};
        QTest::newRow("535 to the password")
            << "script" << 0 << password + QStringList{"C: password", "S: 535 5.7.8 No"}
            << QStringList{"Invalid username or password."};
        QTest::newRow("451 to MAIL")
            << "script" << 0 << mail + QStringList{"S: 451 4.3.0 Later"} << couldNotSend;
        // A 530 to MAIL gets its own text about TLS rather than the plain send failure.
        QTest::newRow("530 to MAIL")
            << "script" << 0 << mail + QStringList{"S: 530 5.7.0 Must issue STARTTLS"}
            << QStringList{"TLS requried."};
        QTest::newRow("452 to RCPT")
            << "script" << 0 << rcpt + QStringList{"S: 452 4.5.3 Full"} << couldNotSend;
        QTest::newRow("550 to RCPT")
            << "script" << 0 << rcpt + QStringList{"S: 550 5.1.1 User unknown"} << couldNotSend;
        QTest::newRow("451 to DATA")
            << "script" << 0 << data + QStringList{"S: 451 4.3.0 Later"} << couldNotSend;
        QTest::newRow("554 to DATA")
            << "script" << 0 << data + QStringList{"S: 554 5.5.0 No"} << couldNotSend;
        QTest::newRow("452 after the text")
            << "script" << 0 << ended + QStringList{"S: 452 4.3.1 Storage full"} << couldNotSend;
        QTest::newRow("552 after the text")
            << "script" << 0 << ended + QStringList{"S: 552 5.3.4 Too big"} << couldNotSend;

        // With the reply timeout at one second, a server that stops after EHLO ends the send
        // quickly.
        QTest::newRow("server that stalls")
            << "script" << 0 << greeting + QStringList{"C: EHLO", "HANG"} << couldNotConnect;
        QTest::newRow("stall in the middle of the greeting")
            << "script" << 0 << QStringList{"DRIP: 220 server.test ESMTP"} << couldNotConnect;
        QTest::newRow("stall in the middle of the reply to RCPT")
            << "script" << 0 << rcpt + QStringList{"DRIP: 250 2.1.5 Recipient ok"} << couldNotSend;
        // A server that stalls after the text is given the 10 minutes RFC 5321 allows for that
        // reply (tests/mail/smtp: the final dot's reply), not the reply limit.

        const QStringList startTls = greeting + QStringList{"C: EHLO", "S: 250-server.test",
                                                            "S: 250 STARTTLS", "C: STARTTLS"};
        // Secure type 2 needs STARTTLS; a server that offers only AUTH is left with QUIT and
        // counts as an authentication failure.
        QTest::newRow("STARTTLS not offered")
            << "script" << 2 << ehlo + QStringList{"C: QUIT"} << couldNotAuthenticate;
        QTest::newRow("454 to STARTTLS")
            << "script" << 2 << startTls + QStringList{"S: 454 4.7.0 TLS not available"}
            << QStringList{"Could not authenticate.454"};
        QTest::newRow("cut in the TLS handshake")
            << "script" << 2 << startTls + QStringList{"S: 220 Go ahead", "CLOSE"}
            << couldNotAuthenticate;
        QTest::newRow("text instead of a TLS handshake")
            << "script" << 2 << startTls + QStringList{"S: 220 Go ahead", "S: 250 not TLS at all"}
            << couldNotAuthenticate;
        // Type 3 starts TLS at connect, so a server that greets in plain text fails the
        // connection.
        QTest::newRow("plain server where TLS was expected at connect")
            << "script" << 3 << greeting << couldNotConnect;
    }
    void failuresLeaveComposerUsable()
    {
        QFETCH(QString, failure);
        QFETCH(int, secureType);
        QFETCH(QStringList, script);
        QFETCH(QStringList, messages);
        const auto composer = openComposer();
        setField(*composer, "cbTo", QStringLiteral("bob@example.net"));
        setField(*composer, "cbSubject", QStringLiteral("Hello"));
        addText(*composer, QStringLiteral("Hello "));
        placePhoto(*composer, m_photo);

        std::unique_ptr<PythonPeer> server;
        const QString inbox = newInbox(QStringLiteral("failure"));
        // The one row that uses a real server: a STARTTLS logon with the wrong password.
        if (failure == u"password") {
            server = startServer(serverArguments(QStringLiteral("starttls"), inbox));
            QVERIFY(server);
            useAccount(*composer, accountFor(server->port(), secureType, QStringLiteral("wrong")));
        } else {
            // A script file per row, with the server's log beside it under the same name plus
            // ".log".
            const QString path = m_folder.filePath(
                QStringLiteral("script-%1").arg(QTest::currentDataTag()).replace(u' ', u'_'));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One line of the script per list item, with a final newline.
            file.write(script.join(u'\n').toUtf8() + '\n');
            file.close();
            server = std::make_unique<PythonPeer>();
            QString error;
            QVERIFY2(
                server->start(kScriptedServer,
                              {"--script", path, "--log", path + QStringLiteral(".log"), "--cert",
                               m_certificates.serverCert, "--key", m_certificates.serverKey},
                              &error),
                qPrintable(error));
            useAccount(*composer, accountFor(server->port(), secureType, QStringLiteral("secret")));
            // A one-second reply limit for the scripted rows, so stalls end quickly.
            writeSetting(param::kReplyTimeout, Variant(qint32(1)));
        }
        const auto restoreLimit = [&] { writeSetting(param::kReplyTimeout, Variant(qint32(20))); };
        // The guard restores the 20-second limit when a check returns early; on the normal path
        // restoreLimit runs before the second send and once more here.
        const auto restoreLimitOnFailure = qScopeGuard(restoreLimit);
        const QString document = editor(*composer)->toHtml();
        // The placed list before the send, which a failed send must leave untouched.
        const QStringList placed = composer->placedPictures().files();

        DialogWatcher watcher;
        clickSend(*composer);
        // The boxes and their texts, in order, exactly as the row expects.
        QCOMPARE(watcher.boxes, messages);
        QCOMPARE(composer->placedPictures().files(), placed);
        // A failed send does not delete the placed photo's file.
        QVERIFY(QFile::exists(m_photo));
        QCOMPARE(watcher.progressShown, 1);
        // The boxes come after the progress window has closed.
        QVERIFY(watcher.progressClosedAtMs >= 0);
        QVERIFY(composer->isVisible());
        QCOMPARE(editor(*composer)->toHtml(), document);
        QVERIFY(!QFile::exists(QDir(inbox).filePath(QStringLiteral("message-1.eml"))));
        const auto* sentLine = composer->findChild<QLabel*>("sbInfoPanel1");
        // Either the panel does not exist or it says nothing: no "Sent to" line after a failure.
        QVERIFY(!sentLine || sentLine->text().isEmpty());
        // Only the stall after EHLO waits out the full reply limit, long enough to measure how the
        // window kept turning.
        if (QByteArray(QTest::currentDataTag()) == "server that stalls") {
            // The reply time limit passed while the window kept turning.
            QVERIFY2(watcher.progressUpMs >= 900,
                     qPrintable(QString::number(watcher.progressUpMs)));
            QVERIFY2(watcher.longestPauseMs < 500,
                     qPrintable(QString::number(watcher.longestPauseMs)));
        }
        restoreLimit();
        secondSendWorks(*composer);
    }

    // Cancel during the upload stops the exchange at once; the half-sent message is dropped, the
    // server delivers nothing, and nothing is shown.
    void cancelDuringUpload()
    {
        const QString inbox = newInbox(QStringLiteral("cancel"));
        const auto server = startServer(serverArguments(QStringLiteral("plain"), inbox));
        QVERIFY(server);
        const auto composer = openComposer();
        useAccount(*composer, accountFor(server->port(), 0, QString()));
        setField(*composer, "cbTo", QStringLiteral("bob@example.net"));
        addText(*composer, QStringLiteral("A big one: "));
        // The noisy photo makes the upload long enough to press Cancel in the middle of it.
        placePhoto(*composer, m_bigPhoto);

        DialogWatcher watcher;
        // Cancels as soon as the window shows the upload step.
        watcher.cancelWhen = [](const QString& text) {
            return text.startsWith(QStringLiteral("Sending message ("));
        };
        clickSend(*composer);
        QVERIFY(watcher.cancelledAtMs >= 0);
        // No later step was shown after the cancel.
        QVERIFY(watcher.progressTexts.last().startsWith(QStringLiteral("Sending message (")));
        // The window closed within a second of the click.
        QVERIFY2(watcher.progressClosedAtMs - watcher.cancelledAtMs < 1000,
                 qPrintable(QString::number(watcher.progressClosedAtMs - watcher.cancelledAtMs)));
        // A cancel drops the connection without the disconnect step.
        QVERIFY(!watcher.progressTexts.contains(QStringLiteral("Start disconnecting...")));
        QVERIFY2(watcher.boxes.isEmpty(), qPrintable(watcher.boxes.join(u'|')));
        QVERIFY(composer->isVisible());
        // The server would have written the message at once on the final ".".
        QTest::qWait(500);
        QVERIFY(QDir(inbox).entryList(QDir::Files).isEmpty());
    }

    // mailvane-send and the composer make the same message of the same HTML and photos.
    void sameMessageAsMailvaneSend()
    {
        const QString inbox = newInbox(QStringLiteral("same"));
        const auto server = startServer(serverArguments(QStringLiteral("plain"), inbox));
        QVERIFY(server);
        const auto composer = openComposer();
        useAccount(*composer, accountFor(server->port(), 0, QString()));
        setField(*composer, "cbTo", kTo);
        setField(*composer, "cbCC", kCc);
        setField(*composer, "cbSubject", kSubject);
        addText(*composer, QStringLiteral("Two photos, \u00e9t\u00e9:\n"));
        placePhoto(*composer, m_photo);
        addText(*composer, QStringLiteral("\n.and a line with a dot\n"));
        placePhoto(*composer, m_odd);
        // The first photo placed a second time; the tool below gets each photo once, and both
        // messages must carry the same two parts.
        placePhoto(*composer, m_photo);
        const QString html = m_folder.filePath(QStringLiteral("same.htm"));
        {
            QFile file(html);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The same HTML the composer sends, written for the tool to read.
            file.write(composer->sender().messageHtml().toUtf8());
        }

        DialogWatcher watcher;
        clickSend(*composer);
        QVERIFY2(watcher.boxes.isEmpty(), qPrintable(watcher.boxes.join(u'|')));
        const QString received = QDir(inbox).filePath(QStringLiteral("message-1.eml"));
        QVERIFY(QFile::exists(received));

        const QString written = m_folder.filePath(QStringLiteral("same.eml"));
        QProcess tool;
        // With --dry-run the tool writes its message to the given file instead of sending it.
        tool.start(kMailvaneSend, {"--to", kTo, "--cc", kCc, "--subject", kSubject, "--html", html,
                                   "--dry-run", written, m_photo, m_odd});
        QVERIFY(tool.waitForFinished(30000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());

        const QJsonObject fromComposer = parseMessage(received);
        const QJsonObject fromTool = parseMessage(written);
        QCOMPARE(fromComposer["html"], fromTool["html"]);
        QCOMPARE(fromComposer["images"], fromTool["images"]);
        QCOMPARE(fromComposer["images"].toArray().size(), 2);
        QCOMPARE(fromComposer["unresolved"].toArray().size(), 0);
        // Apart from the boundary, the date and the message identifier, the two messages match
        // byte for byte.
        QCOMPARE(withoutVariableParts(readFile(received)), withoutVariableParts(readFile(written)));
    }

    // --- closing --------------------------------------------------------------------------------

    void discardQuestion_data()
    {
        // "", "text", "picture", "erased", or "refused" (text whose send the server refused)
        QTest::addColumn<QString>("content");
        // "Escape", "Exit1", "close box", or "Escape twice" (Escape again at the question)
        QTest::addColumn<QString>("how");
        // yes is the answer clicked at the question; asked and closes are what must follow.
        QTest::addColumn<bool>("yes"); // the answer, when asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closes");
        QTest::newRow("untouched, Escape") << ""
                                           << "Escape" << false << false << true;
        QTest::newRow("untouched, Exit") << ""
                                         << "Exit1" << false << false << true;
        QTest::newRow("text, Escape, No") << "text"
                                          << "Escape" << false << true << false;
        QTest::newRow("text, Exit, Yes") << "text"
                                         << "Exit1" << true << true << true;
        QTest::newRow("picture, close box, No") << "picture"
                                                << "close box" << false << true << false;
        QTest::newRow("picture, close box, Yes") << "picture"
                                                 << "close box" << true << true << true;
        QTest::newRow("typed and erased, Escape") << "erased"
                                                  << "Escape" << false << false << true;
        // Yes is the answer a button click would give: only the Escape key keeps the message.
        QTest::newRow("text, Escape, Escape at the question")
            << "text"
            << "Escape twice" << true << true << false;
        QTest::newRow("text refused by the server, close box, No")
            << "refused"
            << "close box" << false << true << false;
    }
    void discardQuestion()
    {
        QFETCH(QString, content);
        QFETCH(QString, how);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(bool, closes);
        const auto composer = openComposer();
        MessageEditor* text = editor(*composer);
        text->setFocus();
        // Eight characters typed; the eight backspaces in the "erased" row remove them all, which
        // brings the document back to untouched, so no question is asked.
        if (content == u"text" || content == u"erased" || content == u"refused")
            QTest::keyClicks(text, QStringLiteral("Dear Bob"));
        if (content == u"erased") {
            for (int i = 0; i < 8; ++i)
                QTest::keyClick(text, Qt::Key_Backspace);
        }
        if (content == u"picture")
            placePhoto(*composer, m_photo);
        if (content == u"refused") {
            // A real server that turns the logon away: nothing was sent.
            const QString inbox = newInbox(QStringLiteral("refused"));
            const auto server = startServer(serverArguments(QStringLiteral("starttls"), inbox));
            QVERIFY(server);
            // A wrong password, so the send fails and the typed text counts as unsent at the
            // close.
            useAccount(*composer, accountFor(server->port(), 2, QStringLiteral("wrong")));
            setField(*composer, "cbTo", QStringLiteral("bob@example.net"));
            DialogWatcher sending;
            clickSend(*composer);
            QCOMPARE(sending.boxes, QStringList{"Invalid username or password."});
            QVERIFY(QDir(inbox).isEmpty());
        }
        const QString document = text->toHtml();

        DialogWatcher watcher;
        watcher.answer = yes ? QMessageBox::Yes : QMessageBox::No;
        // Only the "Escape twice" row answers the question with the Escape key.
        watcher.escapeAtQuestion = how == u"Escape twice";
        // Escape in the editor and the Exit1 action close the composer the same way the close box
        // does.
        if (how.startsWith(u"Escape"))
            QTest::keyClick(text, Qt::Key_Escape);
        else if (how == u"Exit1")
            composer->findChild<QAction*>(how)->trigger();
        else
            composer->close();
        QCOMPARE(watcher.boxes, asked ? QStringList{kDiscard} : QStringList());
        QCOMPARE(composer->isVisible(), !closes);
        // A composer that stays keeps the message as it was.
        if (!closes)
            QCOMPARE(text->toHtml(), document);
    }

    // In the plug-in's modal run: "No" keeps the run going, "Yes" ends it.
    void discardQuestionInTheModalRun()
    {
        // Not opened through openComposer: runModal shows the window and runs its own loop until
        // it closes.
        ComposerWindow composer;
        DialogWatcher watcher;
        bool keptAfterNo = false;
        QTimer steps;
        // The steps run only once the composer is both active and the active modal, that is,
        // inside the modal run.
        connect(&steps, &QTimer::timeout, this, [&] {
            if (!composer.isActiveWindow() || testsupport::activeModal() != &composer)
                return;
            steps.stop();
            addText(composer, QStringLiteral("Dear Bob"));
            watcher.answer = QMessageBox::No;
            QTest::keyClick(editor(composer), Qt::Key_Escape);
            // After No the run goes on and the composer is still visible.
            keptAfterNo = composer.isVisible();
            watcher.answer = QMessageBox::Yes;
            // Yes ends the run, and runModal returns.
            QTest::keyClick(editor(composer), Qt::Key_Escape);
        });
        steps.start(10);
        runModal(&composer);
        QVERIFY(keptAfterNo);
        QCOMPARE(watcher.boxes, (QStringList{kDiscard, kDiscard}));
        QVERIFY(!composer.isVisible());
    }
};

} // namespace mv

// The test class lives in the mv namespace, so the macro is given its full name.
QTEST_MAIN(mv::TestComposerSend)
#include "tst_ComposerSend.moc"
