#include "composer/core/HistoryFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString dataFile(const char* name)
{
    return QStringLiteral(TEST_DATA_DIR "/composer/") + QLatin1String(name);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestHistoryFile : public QObject
{
    Q_OBJECT
  private slots:
    void splitsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one empty line") << "\r\n" << QStringList{""};
        QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("lf only") << "a\nb\n" << QStringList{"a", "b"};
        QTest::newRow("cr only") << "a\rb\r" << QStringList{"a", "b"};
        QTest::newRow("lf cr is two ends") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("no final end") << "a\r\nb" << QStringList{"a", "b"};
        QTest::newRow("empty lines inside") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
    }
    void splitsLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(mv::splitHistoryLines(text), lines);
    }

    void readsFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("mixed line ends") << dataFile("mixed-line-ends.ini")
                                         << QStringList{"crlf", "lf", "cr", "last without end"};
        QTest::newRow("empty lines kept")
            << dataFile("empty-lines-kept.ini") << QStringList{"", "", "third"};
        QTest::newRow("non-ASCII name")
            << dataFile("utf8-name.ini") << QStringList{QString::fromUtf8("Jürgen <j@example.de>")};
    }
    void readsFiles()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, lines);
        const auto read = mv::readHistoryFile(file);
        QVERIFY(read.has_value());
        QCOMPARE(*read, lines);
    }

    void sixtyLinesReadWhole()
    {
        const auto read = mv::readHistoryFile(dataFile("sixty-recipients.ini"));
        QVERIFY(read.has_value());
        QCOMPARE(read->size(), 60);
        QCOMPARE(read->last(), QString("person60@example.org"));
    }

    void unreadableGivesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "absent.ini";
        QTest::newRow("a folder") << "folder.ini";
    }
    void unreadableGivesNothing()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.ini"));
        QVERIFY(!mv::readHistoryFile(dir.filePath(name)).has_value());
    }

    void writesCrLfLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("LastRecipients.ini");
        mv::writeHistoryFile(path, {"ann@example.org", ""});
        QCOMPARE(fileBytes(path), QByteArray("ann@example.org\r\n\r\n"));
        mv::writeHistoryFile(path, {QString::fromUtf8("Jürgen")});
        QCOMPARE(fileBytes(path), QByteArray("J\xc3\xbcrgen\r\n"));
        QCOMPARE(*mv::readHistoryFile(path), QStringList{QString::fromUtf8("Jürgen")});
        mv::writeHistoryFile(path, {});
        QCOMPARE(fileBytes(path), QByteArray());
    }

    void unwritableThrowsWithFileName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing-folder/LastSubjects.ini");
        try {
            mv::writeHistoryFile(path, {"x"});
            QFAIL("no error raised");
        } catch (const mv::HistoryFileError& error) {
            QVERIFY(QString::fromStdString(error.what())
                        .startsWith(QStringLiteral("Cannot create file \"%1\".").arg(path)));
        }
    }
};

QTEST_APPLESS_MAIN(TestHistoryFile)
#include "tst_HistoryFile.moc"
