// The platform's texts a user reads come in the user's language when a catalogue fits: byte
// sizes with the language's units and the locale's decimal separator, and the failures of
// cabinets and XML files.
#include "platform/FormatByteSize.h"
#include "platform/PictureLimits.h"
#include "platform/Translations.h"
#include "platform/cabinet/Cabinet.h"
#include "platform/xml/XmlDocument.h"

#include <QTemporaryDir>
#include <QTest>

class TestPlatformTexts : public QObject
{
    Q_OBJECT

  private slots:
    // Resets the default locale after every row so one row's decimal separator does not carry into
    // the next row or test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void byteSize_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("German bytes") << "de_DE" << qint64(1023) << "1023 Bytes";
        // 1536 / 1024 = 1.5, shown with two decimals and the German comma.
        QTest::newRow("German kilobytes") << "de_DE" << qint64(1536) << "1,50 KByte";
        // 1048574 / 1024 = 1023.998, which rounds to 1024,00 yet stays in kilobytes because it is
        // below 1048576, one megabyte.
        QTest::newRow("German last kilobyte value")
            << "de_DE" << qint64(1048574) << "1024,00 KByte";
        QTest::newRow("French megabytes") << "fr_FR" << qint64(1048576) << "1,00 Mo";
        // 2147483648 = 2 × 1024 × 1024 × 1024, exactly two gigabytes.
        QTest::newRow("French gigabytes") << "fr_FR" << qint64(2147483648) << "2,00 Go";
        QTest::newRow("French bytes") << "fr_FR" << qint64(0) << "0 octets";
        // No catalogue: English units with the locale's decimal separator.
        QTest::newRow("Spanish") << "es_ES" << qint64(1536) << "1,50 KBytes";
        // The C locale gives the English units and a point as the separator.
        QTest::newRow("C") << "C" << qint64(1536) << "1.50 KBytes";
    }
    void byteSize()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // Both are set: the default locale supplies the decimal separator and the Translations
        // object the unit names, as the Spanish row shows with English units and a comma.
        QLocale::setDefault(QLocale(locale));
        const mv::Translations translations{QLocale(locale)};
        QCOMPARE(mv::formatByteSize(bytes), text);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("cabinet");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("picture");
        QTest::newRow("German") << "de_DE"
                                << QString::fromUtf8("Die Datei „%1“ kann nicht geöffnet werden.")
                                << QStringLiteral("Das XML-Dokument ist nicht wohlgeformt.")
                                << QString::fromUtf8(
                                       "a.jpg ist zu groß (60000 × 60000 Pixel; höchstens 100 "
                                       "Megapixel)");
        // The French texts put a no-break space inside the guillemets and before the semicolon.
        QTest::newRow("French")
            << "fr_FR" << QString::fromUtf8("Le fichier «\u00a0%1\u00a0» ne peut pas être ouvert.")
            << QStringLiteral("Le document XML n'est pas bien formé.")
            << QString::fromUtf8("L'image a.jpg est trop grande (60000 × 60000 pixels\u00a0; au "
                                 "plus 100 mégapixels)");
        QTest::newRow("English")
            << "en_US" << QStringLiteral("The file \"%1\" cannot be opened.")
            << QStringLiteral("The XML document is not well-formed.")
            << QStringLiteral("a.jpg is too large (60000 x 60000 pixels; at most 100 megapixels)");
    }
    void failures()
    {
        QFETCH(QString, locale);
        QFETCH(QString, cabinet);
        QFETCH(QString, xml);
        QFETCH(QString, picture);
        // The catalogue stays loaded while this object lives, and every expected text below comes
        // from it.
        const mv::Translations translations{QLocale(locale)};
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString missing = folder.filePath(QStringLiteral("missing.tpk"));
        // A path that does not exist; the expected text has %1 filled with that path.
        QCOMPARE(mv::Cabinet::open(missing).error(), cabinet.arg(missing));
        // The closing </a> does not match the open <b>, so the document is not well-formed.
        QCOMPARE(mv::XmlDocument::parse("<a><b></a>").error(), xml);
        // 60000 × 60000 is 3.6 billion pixels, far above the 100 megapixels the text names.
        QCOMPARE(mv::declaredSizeRefusal(QSize(60000, 60000), 2770, QStringLiteral("a.jpg")),
                 picture);
    }
};

QTEST_GUILESS_MAIN(TestPlatformTexts)
#include "tst_PlatformTexts.moc"
