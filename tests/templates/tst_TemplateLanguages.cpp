#include "platform/Translations.h"
#include "templates/TemplateCatalogue.h"
#include "templates/TemplatePictures.h"
#include "tests/support/CabinetMaker.h"
#include "tests/support/TemplateFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The template list in the user's language: "Blank" is shown translated while the name that
// --template takes stays "Blank", the sentence about a package left out reads whole, and the
// letter placeholder's lines stay on its card however long the language makes them.

using namespace mv;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);

// The box around the pixels inside the card's outline that are not white: the text.
QRect inkBox(const QImage& image)
{
    QRect box;
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = 1; x < image.width() - 1; ++x) {
            if (image.pixel(x, y) != kWhite)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TestTemplateLanguages : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void blankIsShownInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("locale"); // empty: English, no catalogue
        QTest::addColumn<QString>("caption");
        QTest::newRow("English") << QString() << QStringLiteral("Blank");
        QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("Leer");
        QTest::newRow("French") << QStringLiteral("fr_FR") << QStringLiteral("Vide");
    }

    void blankIsShownInTheUsersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, caption);
        std::optional<Translations> translations;
        if (!locale.isEmpty())
            QVERIFY(!translations.emplace(QLocale(locale)).language().isEmpty());
        const QString folder = m_dir.filePath(QStringLiteral("packages"));
        QDir().mkpath(folder);
        const QString error = testsupport::makeCabinet(QDir(folder).filePath("Birthday.TPK"),
                                                       testsupport::packageFiles("Birthday"));
        QVERIFY2(error.isEmpty(), qPrintable(error));

        const QList<TemplateItem> items = buildTemplateCatalogue(TemplateFolders{folder, {}});
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).displayName, QStringLiteral("Blank"));
        QCOMPARE(templateCaption(items.at(0)), caption);
        // A package's name is its own, in every language.
        QCOMPARE(templateCaption(items.at(1)), QStringLiteral("Birthday"));
    }

    void leftOutSentenceReadsWhole()
    {
        const Translations translations{QLocale(QStringLiteral("de_DE"))};
        QVERIFY(!translations.language().isEmpty());
        const QString folder = m_dir.filePath(QStringLiteral("broken"));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath("NoPreview.TPK");
        const QString error =
            testsupport::makeCabinet(path, {{"message.htm", testsupport::designWithBlock()}});
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QList<LeftOutTemplate> leftOut;
        buildTemplateCatalogue(TemplateFolders{folder, {}}, &leftOut);
        QCOMPARE(leftOut.size(), 1);
        QCOMPARE(leftOutTemplateText(leftOut.front()),
                 QStringLiteral("Das Paket „%1“ enthält keine Datei „preview.jpg“. Der Eintrag "
                                "wird nicht in die Vorlagenliste aufgenommen.")
                     .arg(path));
    }

    void letterPlaceholderTextStaysOnTheCard_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("English") << QString() << 1.0;
        QTest::newRow("German") << QStringLiteral("de_DE") << 1.0;
        QTest::newRow("French") << QStringLiteral("fr_FR") << 1.0;
        QTest::newRow("German, twice the pixels") << QStringLiteral("de_DE") << 2.0;
    }

    void letterPlaceholderTextStaysOnTheCard()
    {
        QFETCH(QString, locale);
        QFETCH(qreal, ratio);
        std::optional<Translations> translations;
        if (!locale.isEmpty())
            QVERIFY(!translations.emplace(QLocale(locale)).language().isEmpty());
        const QImage letter = drawLetterPlaceholder(ratio);
        QImage inner = letter.copy();
        // Only the text is compared: the blank card's own pixels are taken away.
        const QImage card = drawBlankPlaceholder(ratio);
        for (int y = 0; y < inner.height(); ++y) {
            for (int x = 0; x < inner.width(); ++x) {
                if (card.pixel(x, y) != kWhite)
                    inner.setPixel(x, y, kWhite);
            }
        }
        const QRect ink = inkBox(inner);
        QVERIFY(!ink.isEmpty());
        // Clear of the outline by a margin on both sides.
        const int margin = qRound(2 * ratio);
        QVERIFY2(ink.left() >= margin && ink.right() < inner.width() - margin,
                 qPrintable(QStringLiteral("text from x %1 to %2 on a card %3 wide")
                                .arg(ink.left())
                                .arg(ink.right())
                                .arg(inner.width())));
    }

  private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestTemplateLanguages)
#include "tst_TemplateLanguages.moc"
