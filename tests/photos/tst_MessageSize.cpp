/*
 * Tests formatByteSize's switch points between units, its use of the default locale's decimal
 * separator, and messageSizeText, which adds the limit once the message comes close to it. It also
 * tests estimateMessageSize, which sums the sizes of placed files and template entries found under
 * a work folder. Every test runs with the C locale, and the locale rows set theirs only for the
 * one call.
 */
#include "photos/core/MessageSize.h"
#include "platform/FormatByteSize.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace mv;

namespace {

// Makes a file of exactly the given size through resize. Any failure ends the whole run with
// qFatal, and the path is returned so the call can name the file in one step.
QString writeFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestMessageSize : public QObject
{
    Q_OBJECT
  private slots:
    // Expected strings below use '.' as the decimal separator, which the C locale gives.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void bounds_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "0 bytes";
        // The rows pin the switch points: 1048574 bytes still read as 1024.00 KBytes and 1048575
        // as 1.00 MBytes, and one gibibyte stays in MBytes until one byte more.
        QTest::newRow("last byte count") << qint64(1023) << "1023 bytes";
        QTest::newRow("first kilobyte") << qint64(1024) << "1.00 KBytes";
        QTest::newRow("one and a half") << qint64(1536) << "1.50 KBytes";
        QTest::newRow("last kilobyte value") << qint64(1048574) << "1024.00 KBytes";
        QTest::newRow("one byte short of a mebibyte") << qint64(1048575) << "1.00 MBytes";
        QTest::newRow("one gibibyte") << qint64(1073741824) << "1024.00 MBytes";
        QTest::newRow("above a gibibyte") << qint64(1073741825) << "1.00 GBytes";
        // A negative count keeps its sign and uses the same unit as its size.
        QTest::newRow("negative") << qint64(-1073741824) << "-1.00 GBytes";
    }

    void bounds()
    {
        QFETCH(qint64, bytes);
        QTEST(formatByteSize(bytes), "text");
    }

    // The limit is shown once the message as sent (base64) comes within 80 % of it.
    void besideTheLimit_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("text");
        // 25 MiB is 26,214,400 bytes, so 80 % is 20,971,520 bytes as sent.
        const qint64 limit = 25 * 1024 * 1024;
        // With limit 0 no limit is shown; 30,000,000 / 1,048,576 gives 28.61.
        QTest::newRow("no limit") << qint64(30000000) << qint64(0) << "Message size: 28.61 MBytes";
        // 15,200,000 bytes are 20,800,002 as sent (79.3 % of the limit); 15,400,000 are 80.4 %.
        QTest::newRow("below 80 %") << qint64(15200000) << limit << "Message size: 14.50 MBytes";
        // Once the limit is shown, the figure is the size as sent. 15,400,000 bytes show as 20.10
        // MBytes, not the 14.69 of the raw count; below 80 %, 15,200,000 bytes show their raw
        // 14.50.
        QTest::newRow("at 80 %") << qint64(15400000) << limit
                                 << "Message size: 20.10 MBytes of 25.00 MBytes allowed";
        QTest::newRow("over the limit")
            << qint64(20000000) << limit << "Message size: 26.10 MBytes of 25.00 MBytes allowed";
    }
    void besideTheLimit()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, limit);
        QTEST(messageSizeText(bytes, limit), "text");
    }

    // The decimal separator is the locale's (the user's, unless the program sets another); digits
    // are never grouped, so "1.024,00" cannot be read as a little over one.
    void separatorsOfTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // 2^50 bytes: GBytes is the largest unit used, so this reads 1048576.00 GBytes, with no
        // grouping.
        const qint64 pebibyte = qint64(1) << 50;
        QTest::newRow("en_US one and a half") << "en_US" << qint64(1536) << "1.50 KBytes";
        QTest::newRow("en_US last kilobyte value")
            << "en_US" << qint64(1048574) << "1024.00 KBytes";
        QTest::newRow("en_US one gibibyte") << "en_US" << qint64(1073741824) << "1024.00 MBytes";
        QTest::newRow("en_US a pebibyte") << "en_US" << pebibyte << "1048576.00 GBytes";
        QTest::newRow("de_DE one and a half") << "de_DE" << qint64(1536) << "1,50 KBytes";
        QTest::newRow("de_DE last kilobyte value")
            << "de_DE" << qint64(1048574) << "1024,00 KBytes";
        QTest::newRow("de_DE one gibibyte") << "de_DE" << qint64(1073741824) << "1024,00 MBytes";
        QTest::newRow("de_DE a pebibyte") << "de_DE" << pebibyte << "1048576,00 GBytes";
        QTest::newRow("fr_FR one and a half") << "fr_FR" << qint64(1536) << "1,50 KBytes";
        QTest::newRow("fr_FR last kilobyte value")
            << "fr_FR" << qint64(1048574) << "1024,00 KBytes";
        QTest::newRow("fr_FR one gibibyte") << "fr_FR" << qint64(1073741824) << "1024,00 MBytes";
        QTest::newRow("fr_FR a pebibyte") << "fr_FR" << pebibyte << "1048576,00 GBytes";
    }

    void separatorsOfTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, bytes);
        // The locale is set for the single call and reset before QTEST, which returns early on a
        // mismatch, so later rows and tests still run under C.
        QLocale::setDefault(QLocale(locale));
        const QString text = formatByteSize(bytes);
        QLocale::setDefault(QLocale::c());
        QTEST(text, "text");
    }

    void sumOfPlacedFilesAndTemplateEntries()
    {
        QTemporaryDir work;
        const QString photo = writeFile(work.filePath("a.jpg"), 1000);
        writeFile(work.filePath("message.htm"), 500);
        QDir(work.path()).mkdir("images");
        writeFile(work.filePath("images/frame.gif"), 36);
        // The photo is placed twice and counts each time. The missing file and the missing entry
        // count zero, and the entry with a backslash is found under the images folder: 1000 + 1000
        // + 500 + 36 = 2536.
        const QStringList placed{photo, photo, work.filePath("gone.jpg")};
        const QStringList entries{"message.htm", "images\\frame.gif", "missing.jpg"};
        QCOMPARE(estimateMessageSize(placed, entries, work.path()), qint64(2536));
        // 2536 / 1024 gives 2.48.
        QCOMPARE(messageSizeText(2536), QStringLiteral("Message size: 2.48 KBytes"));
        // A photo deleted behind the composer's back lowers the figure at the next call.
        QFile::remove(photo);
        // Sizes are read again at each call, so only 500 + 36 = 536 remain.
        QCOMPARE(estimateMessageSize(placed, entries, work.path()), qint64(536));
        // Empty lists give zero.
        QCOMPARE(estimateMessageSize({}, {}, work.path()), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestMessageSize)
#include "tst_MessageSize.moc"
