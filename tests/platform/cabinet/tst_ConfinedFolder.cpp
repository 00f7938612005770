/*
 * Tests ConfinedFolder, which reads, removes and checks writes by paths relative to one folder,
 * but only for paths that stay inside it without passing through links. initTestCase builds a
 * shared tree once: "inside" holds a mixed-case file, a plain file, links to an outside folder and
 * an outside file, and a named pipe, next to "outside/secret.jpg". The readFile and checkWritable
 * cases each open a fresh ConfinedFolder on that tree. removeFileStaysInside builds its own tree
 * under "remove", because it deletes.
 */
#include "platform/cabinet/ConfinedFolder.h"
#include "tests/support/TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace mv;

class TestConfinedFolder : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir m_dir;
    QString m_inside;

    // Creates any missing parent folders first. If the open fails, QVERIFY records the failure and
    // returns only from this helper.
    void write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_inside = m_dir.filePath("inside");
        write(m_inside + QStringLiteral("/Images/Frame.gif"), "frame");
        write(m_inside + QStringLiteral("/photo.jpg"), "photo");
        write(m_dir.filePath("outside/secret.jpg"), "secret");
        QVERIFY(QFile::link(m_dir.filePath("outside"), m_inside + QStringLiteral("/linked")));
        QVERIFY(QFile::link(m_dir.filePath("outside/secret.jpg"),
                            m_inside + QStringLiteral("/secret.jpg")));
        QCOMPARE(
            ::mkfifo(QFile::encodeName(m_inside + QStringLiteral("/pipe.jpg")).constData(), 0600),
            0);
    }

    // Every row uses a 1000-byte limit. Even with case ignored, linked folders, linked files,
    // pipes, folders, parent paths and absolute paths are refused.
    void readFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QByteArray>("expected"); // null: refused
        QTest::newRow("exact") << "Images/Frame.gif" << false << QByteArray("frame");
        QTest::newRow("other case, case kept") << "images/frame.GIF" << false << QByteArray();
        QTest::newRow("other case, ignored") << "images/frame.GIF" << true << QByteArray("frame");
        QTest::newRow("missing") << "images/none.gif" << true << QByteArray();
        QTest::newRow("through a linked folder") << "linked/secret.jpg" << true << QByteArray();
        QTest::newRow("a link itself") << "secret.jpg" << true << QByteArray();
        QTest::newRow("a named pipe") << "pipe.jpg" << true << QByteArray();
        QTest::newRow("a folder") << "Images" << true << QByteArray();
        QTest::newRow("parent") << "../outside/secret.jpg" << true << QByteArray();
        QTest::newRow("absolute") << "/etc/hostname" << true << QByteArray();
    }

    void readFile()
    {
        QFETCH(QString, path);
        QFETCH(bool, ignoreCase);
        QFETCH(QByteArray, expected);
        Result<ConfinedFolder> folder = ConfinedFolder::open(m_inside);
        QVERIFY(folder.ok());
        const Result<QByteArray> data = folder->readFile(path, 1000, ignoreCase);
        QCOMPARE(data.ok(), !expected.isNull());
        if (data.ok())
            QCOMPARE(*data, expected);
    }

    void readFileRefusesLargerFiles()
    {
        Result<ConfinedFolder> folder = ConfinedFolder::open(m_inside);
        QVERIFY(folder.ok());
        // photo.jpg holds 5 bytes, so a limit of 5 is accepted and a limit of 4 refused: the limit
        // is an inclusive maximum.
        QVERIFY(folder->readFile("photo.jpg", 5).ok());
        QVERIFY(!folder->readFile("photo.jpg", 4).ok());
    }

    void removeFileStaysInside()
    {
        const QString root = m_dir.filePath("remove");
        write(root + QStringLiteral("/work/a/b/one.gif"), "1");
        write(root + QStringLiteral("/work/a/two.gif"), "2");
        write(root + QStringLiteral("/outside/keep.gif"), "k");
        QVERIFY(QFile::link(root + QStringLiteral("/outside"), root + QStringLiteral("/work/via")));
        QVERIFY(QFile::link(root + QStringLiteral("/outside/keep.gif"),
                            root + QStringLiteral("/work/link.gif")));
        Result<ConfinedFolder> folder = ConfinedFolder::open(root + QStringLiteral("/work"));
        QVERIFY(folder.ok());

        // Paths through the linked folder and parent paths are refused. The link file itself is
        // removed as a link, and its target outside survives.
        QVERIFY(!folder->removeFile("via/keep.gif"));
        QVERIFY(!folder->removeFile("../outside/keep.gif"));
        QVERIFY(folder->removeFile("link.gif"));
        QVERIFY(QFile::exists(root + QStringLiteral("/outside/keep.gif")));
        QVERIFY(!QFileInfo(root + QStringLiteral("/work/link.gif")).isSymLink());

        // The emptied folder b goes, a stays while it holds two.gif.
        QVERIFY(folder->removeFile("a/b/one.gif"));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/work/a/b")));
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/work/a/two.gif")));
        // A second removal of the same file fails because it is already gone.
        QVERIFY(!folder->removeFile("a/b/one.gif"));
        QVERIFY(folder->removeFile("a/two.gif"));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/work/a")));
        QVERIFY(QFileInfo(root + QStringLiteral("/work")).isDir());
    }

    // A link standing where the file goes counts as writable, since it is replaced. Paths through
    // a linked folder, through a file used as a folder, onto a folder, or above the root are not.
    void checkWritable_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("writable");
        QTest::newRow("new file") << "new.gif" << true;
        QTest::newRow("new folders") << "x/y/new.gif" << true;
        QTest::newRow("existing file") << "photo.jpg" << true;
        QTest::newRow("over a link") << "secret.jpg" << true;
        QTest::newRow("through a linked folder") << "linked/new.gif" << false;
        QTest::newRow("through a file") << "photo.jpg/new.gif" << false;
        QTest::newRow("over a folder") << "Images" << false;
        QTest::newRow("parent") << "../new.gif" << false;
    }

    void checkWritable()
    {
        QFETCH(QString, path);
        QFETCH(bool, writable);
        Result<ConfinedFolder> folder = ConfinedFolder::open(m_inside);
        QVERIFY(folder.ok());
        const QStringList before = testsupport::treeSnapshot(m_dir.path());
        QCOMPARE(folder->checkWritable(path).ok(), writable);
        // The check creates nothing: the whole m_dir tree is unchanged afterwards, so the x/y
        // folders for "x/y/new.gif" were not made.
        QCOMPARE(testsupport::treeSnapshot(m_dir.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestConfinedFolder)
#include "tst_ConfinedFolder.moc"
