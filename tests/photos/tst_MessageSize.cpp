#include "photos/core/FormatByteSize.h"
#include "photos/core/MessageSize.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace mv;

namespace {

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
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void bounds_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "0 bytes";
        QTest::newRow("last byte count") << qint64(1023) << "1023 bytes";
        QTest::newRow("first kilobyte") << qint64(1024) << "1.00 KBytes";
        QTest::newRow("one and a half") << qint64(1536) << "1.50 KBytes";
        QTest::newRow("last kilobyte value") << qint64(1048574) << "1024.00 KBytes";
        QTest::newRow("one byte short of a mebibyte") << qint64(1048575) << "1.00 MBytes";
        QTest::newRow("one gibibyte") << qint64(1073741824) << "1024.00 MBytes";
        QTest::newRow("above a gibibyte") << qint64(1073741825) << "1.00 GBytes";
        QTest::newRow("negative") << qint64(-1073741824) << "-1.00 GBytes";
    }

    void bounds()
    {
        QFETCH(qint64, bytes);
        QTEST(formatByteSize(bytes), "text");
    }

    // The decimal separator is the locale's (the user's, unless the program sets another).
    void decimalSeparatorOfTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = formatByteSize(1536);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(text, QStringLiteral("1,50 KBytes"));
    }

    void sumOfPlacedFilesAndTemplateEntries()
    {
        QTemporaryDir work;
        const QString photo = writeFile(work.filePath("a.jpg"), 1000);
        writeFile(work.filePath("message.htm"), 500);
        QDir(work.path()).mkdir("images");
        writeFile(work.filePath("images/frame.gif"), 36);
        const QStringList placed{photo, photo, work.filePath("gone.jpg")};
        const QStringList entries{"message.htm", "images\\frame.gif", "missing.jpg"};
        QCOMPARE(estimateMessageSize(placed, entries, work.path()), qint64(2536));
        QCOMPARE(messageSizeText(2536), QStringLiteral("Message size: 2.48 KBytes"));
        // A photo deleted behind the composer's back lowers the figure at the next call.
        QFile::remove(photo);
        QCOMPARE(estimateMessageSize(placed, entries, work.path()), qint64(536));
        QCOMPARE(estimateMessageSize({}, {}, work.path()), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestMessageSize)
#include "tst_MessageSize.moc"
