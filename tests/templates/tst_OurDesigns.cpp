#include "mail/body/ExpandTemplateHtml.h"
#include "templates/DesignPicture.h"
#include "templates/MessageTagTable.h"
#include "templates/TemplateCatalogue.h"
#include "templates/TemplatePackage.h"
#include "tests/support/TemplateFixtures.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace mv;

namespace {

const QString BuiltTemplates = QStringLiteral(MAILVANE_BUILD_DIR "/lib/mailvane/Templates");

// The value the test's host gives a photo for a tag code.
QString factValue(qint32 itemId, quint16 code)
{
    return QStringLiteral("fact-%1-of-%2").arg(code).arg(itemId);
}

// A document that records every picture it asks for and finds it as the composer does: in the
// working folder only.
class RecordingDocument : public QTextDocument
{
  public:
    explicit RecordingDocument(const QString& workingFolder) : m_workingFolder(workingFolder) {}
    QStringList requested;
    QStringList missing;

  protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource)
            return QTextDocument::loadResource(type, name);
        requested << name.toString();
        const std::optional<QImage> image = loadDesignPicture(m_workingFolder, name.toString());
        if (!image) {
            missing << name.toString();
            return QVariant();
        }
        return *image;
    }

  private:
    QString m_workingFolder;
};

} // namespace

class TestOurDesigns : public QObject
{
    Q_OBJECT

  private:
    QList<TemplateItem> m_catalogue;

    const TemplateItem* find(const QString& name) const
    {
        for (const TemplateItem& item : m_catalogue) {
            if (item.displayName == name)
                return &item;
        }
        return nullptr;
    }

  private slots:
    void initTestCase()
    {
        m_catalogue = buildTemplateCatalogue(TemplateFolders{BuiltTemplates, {}});
    }

    void catalogueListsOurDesignsWithTheirPreviews()
    {
        QStringList names;
        for (const TemplateItem& item : std::as_const(m_catalogue))
            names << item.displayName;
        QCOMPARE(names, QStringList({"Blank", "Birthday Card", "Clean Column", "Dark Gallery",
                                     "Holiday Journal", "Photo Grid", "Postcard"}));
        for (const TemplateItem& item : m_catalogue.mid(1)) {
            QVERIFY2(!item.showsPlaceholder, qPrintable(item.displayName));
            // Rendered from the design, scaled to fit the list's 60 x 60 slot.
            QVERIFY(item.preview.width() <= 60 && item.preview.height() <= 60);
            QVERIFY(item.preview.width() == 60 || item.preview.height() == 60);
        }
    }

    void designs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("facts"); // tags every photo's copy must show filled in
        QTest::addColumn<int>("photoWidth");    // the width the design gives its photo places
        QTest::newRow("Clean Column")
            << "Clean Column" << QStringList{"< %DatabaseDescription% >"} << 520;
        QTest::newRow("Photo Grid")
            << "Photo Grid" << QStringList{"< %FileName% >", "< %DatabaseDate% >"} << 300;
        QTest::newRow("Postcard") << "Postcard"
                                  << QStringList{"< %IPTCCity% >", "< %IPTCCountry% >"} << 300;
        QTest::newRow("Birthday Card")
            << "Birthday Card" << QStringList{"< %DatabaseDescription% >"} << 580;
        QTest::newRow("Holiday Journal")
            << "Holiday Journal" << QStringList{"< %EXIFDateTimeOriginal% >", "< %Location% >"}
            << 568;
        QTest::newRow("Dark Gallery")
            << "Dark Gallery"
            << QStringList{"< %IPTCDocumentTitle% >", "< %EXIFModel% >", "< %EXIFFnumber% >"}
            << 520;
    }

    // Each design around photos with every fact, without a location, without a date and with
    // nothing known (the host gives an empty value for a fact it does not know): no line is left
    // with only its label or separators ("Taken", ", ,", a lone "·"), and what is known shows.
    void factsReadWell_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("photo");
        const QStringList designs{"Clean Column",  "Photo Grid",      "Postcard",
                                  "Birthday Card", "Holiday Journal", "Dark Gallery"};
        for (const QString& design : designs) {
            for (const char* photo : {"all facts", "no location", "no date", "nothing"})
                QTest::addRow("%s, %s", qPrintable(design), photo) << design << photo;
        }
    }
    void factsReadWell()
    {
        QFETCH(QString, name);
        QFETCH(QString, photo);
        const TemplateItem* item = find(name);
        QVERIFY(item);
        QTemporaryDir working;
        const QString file = working.filePath(QStringLiteral("photo.jpg"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(testsupport::jpegBytes(200, 150, Qt::darkCyan));
        }
        const ExtractedTemplate extracted = extractTemplate(*item, working.path(), {file});
        // What a host gives for a photo taken in Sils on 14 July 2023 with a camera.
        const QHash<QString, QString> known = {
            {"< %Location% >", "Sils im Engadin, Graub\u00fcnden, Switzerland"},
            {"< %IPTCCity% >", "Sils im Engadin"},
            {"< %IPTCProvinceState% >", "Graub\u00fcnden"},
            {"< %IPTCCountry% >", "Switzerland"},
            {"< %EXIFDateTimeOriginal% >", "14 July 2023, 07:42"},
            {"< %DatabaseDate% >", "14 July 2023, 07:42"},
            {"< %FileName% >", "photo.jpg"},
            {"< %DatabaseDescription% >", "Morning at the lake"},
            {"< %IPTCDocumentTitle% >", "Morning at the lake"},
            {"< %EXIFModel% >", "NL-24 Mark II"},
            {"< %EXIFExposuretime% >", "1/250 s"},
            {"< %EXIFFnumber% >", "F8"},
            {"< %EXIFISOspeedratings% >", "100"}};
        const QSet<QString> place{"< %Location% >", "< %IPTCCity% >", "< %IPTCProvinceState% >",
                                  "< %IPTCCountry% >"};
        const QSet<QString> date{"< %EXIFDateTimeOriginal% >", "< %DatabaseDate% >"};
        const auto given = [&](const QString& tag) {
            if (photo == "nothing" || (photo == "no location" && place.contains(tag)) ||
                (photo == "no date" && date.contains(tag)))
                return QString();
            // The file name is always known.
            return tag == "< %FileName% >" || photo != "nothing" ? known.value(tag) : QString();
        };
        TemplateExpansionInput input;
        input.placedFiles = {file};
        input.placedItemIds = {7};
        input.fromName = QStringLiteral("Ana Lima");
        input.fromAddress = QStringLiteral("ana@example.org");
        input.tagValues = [&](qint32, const QList<quint16>& codes) {
            QStringList values;
            for (const quint16 code : codes) {
                for (const MessageTag& tag : kMessageTagTable) {
                    if (tag.code == code)
                        values << given(QLatin1String(tag.tag));
                }
            }
            return values;
        };
        const QString html = expandTemplateHtml(extracted.designPath, true, input);
        QVERIFY2(!html.contains(u"< %"), "every tag is filled in");
        QTextDocument document;
        document.setHtml(html);
        const QStringList lines =
            document.toPlainText().split(QRegularExpression("[\\n\\x{2029}\\x{2028}]"));
        static const QRegularExpression brokenLine(
            QStringLiteral("(,\\s*,|^\\s*[,\\x{b7}]|[,\\x{b7}]\\s*$|\\x{b7}\\s*\\x{b7}|"
                           "\\b(Taken|ISO|from|by)\\s*$)"));
        for (const QString& line : lines)
            QVERIFY2(!brokenLine.match(line).hasMatch(), qPrintable(line));
        // Every fact the design names that is known shows.
        const QString text = document.toPlainText();
        const QString design = QString::fromUtf8(testsupport::readFile(extracted.designPath));
        for (auto it = known.begin(); it != known.end(); ++it) {
            if (design.contains(it.key()) && !given(it.key()).isEmpty())
                QVERIFY2(text.contains(given(it.key())), qPrintable(it.key()));
        }
        if (name == "Holiday Journal") {
            QCOMPARE(text.contains("Taken 14 July 2023, 07:42"),
                     photo == "all facts" || photo == "no location");
            QCOMPARE(text.contains("Sils im Engadin, Graub\u00fcnden, Switzerland"),
                     photo == "all facts" || photo == "no date");
        }
    }

    // Each design, applied around three placed photos, is mail-client HTML whose pictures are
    // all in its package and sized in the HTML, and every photo's copy of the block shows that
    // photo's facts.
    void designs()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, facts);
        QFETCH(int, photoWidth);
        const TemplateItem* item = find(name);
        QVERIFY(item);

        QTemporaryDir working;
        QStringList photos;
        for (int i = 1; i <= 3; ++i) {
            photos << working.filePath(QStringLiteral("photo%1.jpg").arg(i));
            QFile file(photos.back());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(testsupport::jpegBytes(200, 150, QColor::fromHsv(i * 100, 200, 200)));
        }
        const ExtractedTemplate extracted = extractTemplate(*item, working.path(), photos);
        QVERIFY(extracted.imageBlockMode);
        const QString design = QString::fromUtf8(testsupport::readFile(extracted.designPath));

        // Mail-client HTML: no scripts, nothing fetched from elsewhere, inline styles only.
        for (const char* forbidden : {"<script", "javascript:", "http:", "https:", "src=\"//",
                                      "<link", "<style", "<iframe", "<form", "url("})
            QVERIFY2(!design.contains(QLatin1String(forbidden), Qt::CaseInsensitive), forbidden);

        // The photo block, with message tags in it.
        const qsizetype begin = design.indexOf(u"< %BeginImageContent% >");
        const qsizetype source = design.indexOf(u"< %ImageSource% >");
        const qsizetype end = design.indexOf(u"< %EndImageContent% >");
        QVERIFY(begin >= 0 && begin < source && source < end);
        const QString block = design.mid(begin, end - begin);
        for (const QString& fact : facts)
            QVERIFY2(block.contains(fact), qPrintable(fact));

        // Outlook's Word engine reads widths from attributes and no max-width: every table
        // that a narrow window may make narrower keeps its width as an attribute, and a
        // background picture has a colour beside it.
        static const QRegularExpression startTag(QStringLiteral("<(table|td|body)\\s[^>]*>"));
        for (const QRegularExpressionMatch& tag : startTag.globalMatch(design)) {
            const QString text = tag.captured();
            if (text.contains(u"max-width"))
                QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\swidth=\"\\d+\""))),
                         qPrintable(text));
            if (text.contains(u" background="))
                QVERIFY2(text.contains(u" bgcolor="), qPrintable(text));
        }

        // Every picture of the design is one of its own entries, sized in the HTML at the
        // picture's own size, and no wider than the box around it.
        static const QRegularExpression image(QStringLiteral("<img\\s[^>]*>"));
        static const QRegularExpression attribute(
            QStringLiteral("(src|width|height)=\"([^\"]*)\""));
        int pictures = 0;
        for (const QRegularExpressionMatch& tag : image.globalMatch(design)) {
            QHash<QString, QString> attributes;
            for (const QRegularExpressionMatch& a : attribute.globalMatch(tag.captured()))
                attributes.insert(a.captured(1), a.captured(2));
            const QString src = attributes.value(QStringLiteral("src"));
            QVERIFY2(extracted.templateFiles.contains(src), qPrintable(src));
            const std::optional<QImage> picture = loadDesignPicture(working.path(), src);
            QVERIFY2(picture, qPrintable(src));
            QCOMPARE(attributes.value(QStringLiteral("width")).toInt(), picture->width());
            QCOMPARE(attributes.value(QStringLiteral("height")).toInt(), picture->height());
            QVERIFY2(tag.captured().contains(u"max-width:100%; height:auto;"),
                     qPrintable(tag.captured()));
            ++pictures;
        }
        QVERIFY(pictures >= 1);

        // Applied around three photos from the host.
        TemplateExpansionInput input;
        input.placedFiles = photos;
        input.placedItemIds = {101, 102, 103};
        input.fromName = QStringLiteral("Ana Lima");
        input.fromAddress = QStringLiteral("ana@example.org");
        input.tagValues = [](qint32 itemId, const QList<quint16>& codes) {
            QStringList values;
            for (const quint16 code : codes)
                values << factValue(itemId, code);
            return values;
        };
        const QString html = expandTemplateHtml(extracted.designPath, true, input);
        QVERIFY2(!html.contains(u"< %"), "every tag is filled in");
        QVERIFY(html.contains(u"Ana Lima"));
        for (int i = 0; i < 3; ++i) {
            // Each photo is shown at the width of its place, in its own proportions, and
            // never wider than the box around it.
            QCOMPARE(html.count(QStringLiteral("<img src=\"photo%1.jpg\" width=\"%2\" "
                                               "style=\"max-width:100%;height:auto\">")
                                    .arg(i + 1)
                                    .arg(photoWidth)),
                     1);
            for (const QString& fact : facts) {
                quint16 code = 0;
                for (const MessageTag& tag : kMessageTagTable) {
                    if (fact == QLatin1String(tag.tag))
                        code = tag.code;
                }
                QVERIFY(code != 0);
                QVERIFY2(html.contains(factValue(101 + i, code)), qPrintable(fact));
            }
        }

        // Loaded as the editor loads it: every picture is found in the working folder.
        RecordingDocument document(working.path());
        document.setHtml(html);
        document.setTextWidth(700);
        QImage page(700, 400, QImage::Format_RGB32);
        QPainter painter(&page);
        document.drawContents(&painter, QRectF(0, 0, 700, document.size().height()));
        painter.end();
        QVERIFY2(document.missing.isEmpty(), qPrintable(document.missing.join(u", ")));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(document.requested.contains(QStringLiteral("photo%1.jpg").arg(i)));
    }
};

QTEST_MAIN(TestOurDesigns)
#include "tst_OurDesigns.moc"
