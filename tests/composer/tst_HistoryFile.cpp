/*
 * Tests the history-file helpers: splitting text into lines, reading a file into a list of lines,
 * writing a list, and saving a window's list merged with what is already on disk. Reading must
 * keep every character, whether the line was UTF-8, single-byte or binary, and saving what was
 * read must give back the same lines. Saving merges the window's remembered entries over the
 * file's current contents under a lock file, cuts the result to 40 entries, and leaves the file at
 * mode 0600 in a 0700 folder. Failures come back as a status whose message names the file and the
 * reason.
 */
#include "composer/core/HistoryFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <thread>

namespace {

QString dataFile(const char* name)
{
    // TEST_DATA_DIR is a string literal macro, so the folder path is joined at compile time; the
    // sample files live in its composer subfolder.
    return QStringLiteral(TEST_DATA_DIR "/composer/") + QLatin1String(name);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a missing file compares equal to an
    // empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncate drops an existing file's old bytes, so shorter content never leaves a tail of the
    // previous one.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

int fileMode(const QString& path)
{
    struct stat info = {};
    // Only the permission bits are kept, so the result compares directly with 0600 or 0700; -1
    // means stat failed.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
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
        // CR, LF and CRLF each end a line, and LF followed by CR counts as two ends, giving an
        // empty line between. A final end adds no empty line, but text that is only "\r\n" is one
        // empty line.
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
        // Each row pairs a sample file with the lines it must read as.
        QTest::newRow("mixed line ends") << dataFile("mixed-line-ends.ini")
                                         << QStringList{"crlf", "lf", "cr", "last without end"};
        QTest::newRow("empty lines kept")
            << dataFile("empty-lines-kept.ini") << QStringList{"", "", "third"};
        QTest::newRow("non-ASCII name")
            << dataFile("utf8-name.ini") << QStringList{QString::fromUtf8("Jürgen <j@example.de>")};
        // A single-byte file of an older version: every character is kept.
        QTest::newRow("Latin-1 lines")
            << dataFile("latin1-lines.ini")
            << QStringList{QString::fromUtf8("Jürgen <j@example.de>"), "Ann Lee <ann@example.org>",
                           QString::fromUtf8("Straße 5")};
        // Binary bytes in one line do not spoil the UTF-8 lines around them.
        QTest::newRow("binary and UTF-8 lines")
            << dataFile("binary-and-utf8-lines.ini")
            << QStringList{"bob@example.org",
                           QString::fromLatin1(QByteArray("\0\1\2\xff\xfe\x80"
                                                          "binary\0",
                                                          13)),
                           QString::fromUtf8("Jürgen <j@example.de>"),
                           QString::fromLatin1("\xc3( cut sequence")};
    }
    void readsFiles()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, lines);
        const auto read = mv::readHistoryFile(file);
        // No value means the file could not be read; an empty file still reads as a value with no
        // lines.
        QVERIFY(read.has_value());
        QCOMPARE(*read, lines);
    }

    void sixtyLinesReadWhole()
    {
        const auto read = mv::readHistoryFile(dataFile("sixty-recipients.ini"));
        QVERIFY(read.has_value());
        // All 60 lines come back: the 40-entry limit applies when saving, not when reading.
        QCOMPARE(read->size(), 60);
        QCOMPARE(read->last(), QString("person60@example.org"));
    }

    // What is read is written back as it was read: saving loses no character of a damaged or
    // single-byte file, nor a line of a megabyte, nor any of 10,000 lines.
    void readAndSavedLosesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The first two rows are sample files whose bytes are not all UTF-8; the last two are
        // built here and are plain ASCII with CRLF ends.
        QTest::newRow("Latin-1") << fileBytes(dataFile("latin1-lines.ini"));
        QTest::newRow("binary") << fileBytes(dataFile("binary-and-utf8-lines.ini"));
        QTest::newRow("a line of a megabyte")
            << "ann@example.org\r\n" + QByteArray(1024 * 1024, 'x') + "\r\nbob@example.org\r\n";
        QByteArray many;
        for (int i = 0; i < 10000; ++i)
            many += "person" + QByteArray::number(i) + "@example.org\r\n";
        QTest::newRow("10,000 lines") << many;
    }
    void readAndSavedLosesNothing()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("LastRecipients.ini");
        writeBytes(path, content);
        const auto read = mv::readHistoryFile(path);
        QVERIFY(read.has_value());
        // With nothing remembered the save keeps what is on disk, which here is exactly what was
        // read, so the file must read back the same.
        QVERIFY(mv::saveHistoryFile(path, *read, {}).ok());
        const auto again = mv::readHistoryFile(path);
        QVERIFY(again.has_value());
        QCOMPARE(again->size(), read->size());
        QVERIFY(*again == *read);
        // Lines that were UTF-8 are written byte for byte as they were.
        if (!content.contains('\xfc') && !content.contains('\xff'))
            QCOMPARE(fileBytes(path), content);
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
        // The folder is made in every row, so "folder.ini" names a directory and "absent.ini"
        // names nothing.
        QVERIFY(QDir(dir.path()).mkdir("folder.ini"));
        QVERIFY(!mv::readHistoryFile(dir.filePath(name)).has_value());
    }

    void writesCrLfLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("LastRecipients.ini");
        QVERIFY(mv::writeHistoryFile(path, {"ann@example.org", ""}).ok());
        // Each entry is followed by CRLF, so an empty entry is a bare CRLF; text is written as
        // UTF-8, as the two bytes for ü show, and an empty list writes an empty file.
        QCOMPARE(fileBytes(path), QByteArray("ann@example.org\r\n\r\n"));
        QVERIFY(mv::writeHistoryFile(path, {QString::fromUtf8("Jürgen")}).ok());
        QCOMPARE(fileBytes(path), QByteArray("J\xc3\xbcrgen\r\n"));
        QCOMPARE(*mv::readHistoryFile(path), QStringList{QString::fromUtf8("Jürgen")});
        QVERIFY(mv::writeHistoryFile(path, {}).ok());
        QCOMPARE(fileBytes(path), QByteArray());
    }

    // Mode 0600 in a 0700 folder: for a new file in new folders, and for a file and folder that
    // were readable by others before.
    void filesArePrivate()
    {
        QTemporaryDir dir;
        const QString fresh = dir.filePath("Vistrel/Mailvane/LastSubjects.ini");
        // The missing parent folders are created by the write itself, each with mode 0700.
        QVERIFY(mv::writeHistoryFile(fresh, {"x"}).ok());
        QCOMPARE(fileMode(fresh), 0600);
        QCOMPARE(fileMode(dir.filePath("Vistrel/Mailvane")), 0700);
        QCOMPARE(fileMode(dir.filePath("Vistrel")), 0700);

        const QString open = dir.filePath("open");
        QVERIFY(QDir().mkdir(open));
        QVERIFY(QFile(open).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther));
        const QString path = open + "/LastRecipients.ini";
        writeBytes(path, "ann@example.org\r\n");
        // The file starts at 0604 and its folder at 0705; a save must bring them to 0600 and 0700.
        QVERIFY(
            QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        QVERIFY(mv::saveHistoryFile(path, {"ann@example.org"}, {}).ok());
        QCOMPARE(fileMode(path), 0600);
        QCOMPARE(fileMode(open), 0700);
    }

    // The message is a sentence that names the file and the reason.
    void failureNamesFileAndReason_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("reason");
        // Under a regular file no path can be opened, so the system reports "Not a directory"; a
        // folder where the file should be gives an error mentioning a directory.
        QTest::newRow("a file where the folder goes") << "plain-file/LastSubjects.ini"
                                                      << "Not a directory";
        QTest::newRow("a folder where the file goes") << "folder.ini"
                                                      << "directory";
    }
    void failureNamesFileAndReason()
    {
        QFETCH(QString, relativePath);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        writeBytes(dir.filePath("plain-file"), "x");
        QVERIFY(QDir(dir.path()).mkdir("folder.ini"));
        const QString path = dir.filePath(relativePath);
        for (const mv::Status& status :
             {mv::writeHistoryFile(path, {"x"}), mv::saveHistoryFile(path, {"x"}, {"x"})}) {
            QVERIFY(!status.ok());
            const QString message = status.error();
            QVERIFY2(
                message.startsWith(
                    QStringLiteral("The history file \"%1\" could not be written: ").arg(path)),
                qPrintable(message));
            QVERIFY2(message.contains(reason, Qt::CaseInsensitive), qPrintable(message));
            QVERIFY(message.endsWith('.'));
        }
    }

    // What this window remembered is remembered again over what another window saved
    // meanwhile; the 40-entry limit applies as if one window had done it all.
    void saveMergesWithFile_data()
    {
        // onDisk is the file before the save (none when empty), current is the window's list,
        // remembered the entries this window added, and saved the list expected in the file
        // afterwards.
        QTest::addColumn<QStringList>("onDisk");
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QStringList>("remembered");
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("no file: the window's list")
            << QStringList() << QStringList{"mine", ""} << QStringList{"mine"}
            << QStringList{"mine", ""};
        QTest::newRow("unchanged file: the same as the window's list")
            << QStringList{"b", "a"} << QStringList{"c", "b", "a"} << QStringList{"c"}
            << QStringList{"c", "b", "a"};
        QTest::newRow("another window added one")
            << QStringList{"theirs", "old"} << QStringList{"mine", "old"} << QStringList{"mine"}
            << QStringList{"mine", "theirs", "old"};
        QTest::newRow("nothing remembered keeps theirs")
            << QStringList{"theirs", "old"} << QStringList{"old"} << QStringList()
            << QStringList{"theirs", "old"};
        // The remembered entries go first in the window's order, "old" then "new"; "old" matches
        // the file's "Old" without regard to case and the file's spelling is kept, then the file's
        // other entries follow: Old, new, x, y.
        QTest::newRow("moved to the top, in order")
            << QStringList{"x", "Old", "y"} << QStringList{"old", "new"}
            << QStringList{"new", "old"} << QStringList{"Old", "new", "x", "y"};
        QStringList forty;
        for (int i = 1; i <= 40; ++i)
            forty.append(QString("e%1").arg(i));
        // 40 entries on disk plus "mine" make 41; the oldest, e40, is dropped, leaving mine and e1
        // to e39.
        QTest::newRow("limit") << forty << QStringList{"mine"} << QStringList{"mine"}
                               << (QStringList{"mine"} + forty.mid(0, 39));
    }
    void saveMergesWithFile()
    {
        QFETCH(QStringList, onDisk);
        QFETCH(QStringList, current);
        QFETCH(QStringList, remembered);
        QFETCH(QStringList, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath("LastRecipients.ini");
        if (!onDisk.isEmpty())
            QVERIFY(mv::writeHistoryFile(path, onDisk).ok());
        QVERIFY(mv::saveHistoryFile(path, current, remembered).ok());
        QCOMPARE(*mv::readHistoryFile(path), saved);
        // The save's lock file must be gone once it returns.
        QVERIFY(!QFile::exists(path + ".lock"));
    }

    // Two windows saving at the same moment, over and over: the lock makes each save see the
    // other's, so no entry is lost.
    void concurrentSavesLoseNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("LastSubjects.ini");
        // Each thread saves 15 entries one at a time, each remembered; a failed save stops that
        // thread, which the count check below then catches.
        auto saver = [&](const QString& prefix) {
            for (int i = 0; i < 15; ++i) {
                const QString text = QString("%1 %2").arg(prefix).arg(i);
                if (!mv::saveHistoryFile(path, {text}, {text}).ok())
                    return;
            }
        };
        std::thread first(saver, QStringLiteral("first"));
        std::thread second(saver, QStringLiteral("second"));
        first.join();
        second.join();
        const QStringList lines = *mv::readHistoryFile(path);
        // 30 entries stay under the 40-entry limit, so every one of both threads' entries must
        // survive the merges.
        QCOMPARE(lines.size(), 30);
        for (const char* prefix : {"first", "second"}) {
            for (int i = 0; i < 15; ++i)
                QVERIFY(lines.contains(QString("%1 %2").arg(prefix).arg(i)));
        }
        // Each window's entries keep their order, the most recent first.
        QVERIFY(lines.indexOf("first 14") < lines.indexOf("first 0"));
        QVERIFY(lines.indexOf("second 14") < lines.indexOf("second 0"));
    }
};

QTEST_APPLESS_MAIN(TestHistoryFile)
#include "tst_HistoryFile.moc"
