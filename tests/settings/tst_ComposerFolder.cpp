/*
 * Tests ComposerFolder::create, ComposerFolder::adopt, ComposerFolder::remove and
 * abandonedComposerFolders against a working folder that init opens afresh through PrivateFolder
 * before every test. Each test makes, leaves behind, adopts or plants entries under base().path().
 * It then checks the disk directly (parent folder, "composer-" prefix, owner-only mode, a ".lock"
 * file) and checks what the abandoned listing returns. One test holds a folder's lock from a
 * separate python3 process with flock, so it relies on ComposerFolder seeing that kind of lock
 * from another process. base() is only usable between init and cleanup, because m_base is empty
 * outside them.
 */
#include "settings/ComposerFolder.h"
#include "settings/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Each composer's own folder inside the working folder: private, locked while its composer
// lives (in this process or another), found again once its composer is gone, and never taken
// through a link or from another user.

using namespace mv;

namespace {

// The 0x7777 mask keeps the owner, user, group and other bits of Qt's permission flags, so the
// result compares exactly with flag sets such as kOwnerOnly.
QFile::Permissions permissions(const QString& path)
{
    return QFileInfo(path).permissions() & QFile::Permissions(0x7777);
}

// Qt reports the User bits as the rights of the running user. Since the test owns every folder it
// checks, an owner-only folder reads as both the Owner and the User flags.
const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

// A failed QVERIFY2 here returns from this helper only. The calling test carries on, but the
// failure is still recorded against it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

} // namespace

// m_home lives as long as the test object, so every test shares it. Only its "Working" folder is
// deleted and opened again for each test.
class TestComposerFolder : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir m_home;
    // Held in an optional so cleanup can drop the open folder and init can put a new one in its
    // place.
    std::optional<PrivateFolder> m_base;

    // Dereferences without a check, so calling it before init has succeeded is undefined.
    const PrivateFolder& base() const { return *m_base; }

  private slots:
    void init()
    {
        QVERIFY(m_home.isValid());
        // Deletes whatever the previous test left, so every test starts with an empty working
        // folder.
        QDir(m_home.filePath("Working")).removeRecursively();
        Result<PrivateFolder> opened = PrivateFolder::open(m_home.path(), "Working", true);
        QVERIFY2(opened, qPrintable(opened.error()));
        // The PrivateFolder is moved out of the Result into m_base.
        m_base.emplace(std::move(opened.value()));
    }
    // Releases the working folder before the next init deletes it from disk.
    void cleanup() { m_base.reset(); }

    // Two composers get two private folders; one going removes only its own.
    void twoComposersTwoFolders()
    {
        Result<ComposerFolder> first = ComposerFolder::create(base());
        Result<ComposerFolder> second = ComposerFolder::create(base());
        // Concatenating both errors prints whichever create failed, or both.
        QVERIFY2(first && second, qPrintable(first.error() + second.error()));
        QVERIFY(first->path() != second->path());
        for (const QString& folder : {first->path(), second->path()}) {
            // absolutePath is the folder's parent, so each composer folder must sit directly
            // inside the working folder.
            QCOMPARE(QFileInfo(folder).absolutePath(), base().path());
            QVERIFY(QFileInfo(folder).fileName().startsWith(u"composer-"));
            QCOMPARE(permissions(folder), kOwnerOnly);
            QVERIFY(QFileInfo(folder + "/.lock").isFile());
        }
        writeFile(first->path() + "/photo.jpg", "first's photo");
        writeFile(second->path() + "/photo.jpg", "second's photo");
        // Both composers are still alive, so neither folder may be listed as abandoned.
        QVERIFY(abandonedComposerFolders(base()).isEmpty());

        // The path is copied out first so the existence check does not depend on the removed
        // object.
        const QString secondPath = second->path();
        second.value().remove();
        QVERIFY(!QFileInfo::exists(secondPath));
        QFile photo(first->path() + "/photo.jpg");
        QVERIFY(photo.open(QIODevice::ReadOnly));
        // Removing the second folder must leave the first composer's file with its own bytes.
        QCOMPARE(photo.readAll(), QByteArray("first's photo"));
        QVERIFY(abandonedComposerFolders(base()).isEmpty());
    }

    // A folder whose composer went without removing it (a crash) is found, can be taken over
    // once, and is no longer found while taken.
    void leftBehindFolderIsFoundAndAdopted()
    {
        QString name;
        {
            Result<ComposerFolder> gone = ComposerFolder::create(base());
            QVERIFY(gone);
            name = gone->name();
            writeFile(gone->path() + "/photo.jpg", "kept");
        }
        // The listing holds exactly the left-behind folder's name and nothing else.
        QCOMPARE(abandonedComposerFolders(base()), QStringList{name});
        Result<ComposerFolder> adopted = ComposerFolder::adopt(base(), name);
        QVERIFY2(adopted, qPrintable(adopted.error()));
        QVERIFY(QFileInfo::exists(adopted->path() + "/photo.jpg"));
        QVERIFY(abandonedComposerFolders(base()).isEmpty());
        // A second adopt of the same name fails while the first adopted object still holds it.
        QVERIFY(!ComposerFolder::adopt(base(), name));
        adopted.value().remove();
        // remove on an adopted folder deletes it the same way it deletes a created one.
        QVERIFY(!QFileInfo::exists(base().path() + u'/' + name));
    }

    // The lock is held by another process: the folder is in use until that process is killed.
    void lockOfAnotherProcess()
    {
        QString name;
        {
            Result<ComposerFolder> made = ComposerFolder::create(base());
            QVERIFY(made);
            name = made->name();
        }
        const QString lock = base().path() + u'/' + name + "/.lock";
        QProcess holder;
        // The script opens the existing lock file read-write and takes an exclusive flock. It
        // prints "locked" only once it holds the lock, then sleeps well past the rest of the test.
        holder.start("/usr/bin/python3", {"-c",
                                          "import fcntl, sys, time\n"
                                          "lock = open(sys.argv[1], 'r+')\n"
                                          "fcntl.flock(lock, fcntl.LOCK_EX)\n"
                                          "print('locked', flush=True)\n"
                                          "time.sleep(60)\n",
                                          lock});
        // Waiting for the "locked" line means the checks below run only while the other process
        // really holds the lock.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAll().trimmed(), QByteArray("locked"));
        QVERIFY(abandonedComposerFolders(base()).isEmpty());
        QVERIFY(!ComposerFolder::adopt(base(), name));
        holder.kill(); // SIGKILL: the kernel frees the lock
        QVERIFY(holder.waitForFinished(10000));
        // QTRY_COMPARE retries for a while, because the released lock need not show up at the very
        // first look.
        QTRY_COMPARE(abandonedComposerFolders(base()), QStringList{name});
    }

    // What is not a folder of ours is never listed nor taken: links, other names, folders open
    // to others, a lock file that is a link.
    void foreignEntriesAreLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a folder") << "link";
        QTest::newRow("folder open to others") << "mode";
        QTest::newRow("lock file that is a link") << "lock link";
        QTest::newRow("folder without a lock file") << "no lock";
        QTest::newRow("another name") << "name";
    }
    void foreignEntriesAreLeftAlone()
    {
        QFETCH(QString, kind);
        // The link rows point into this folder outside the working folder. precious.txt shows
        // afterwards that nothing there was touched.
        QTemporaryDir elsewhere;
        writeFile(elsewhere.filePath(".lock"), "");
        writeFile(elsewhere.filePath("precious.txt"), "precious");
        // The "composer-" prefix makes every planted entry look like one of ours, except in the
        // "name" row.
        QString name = QStringLiteral("composer-planted");
        const QString path = base().path() + u'/' + name;
        if (kind == u"link") {
            QVERIFY(QFile::link(elsewhere.path(), path));
        } else {
            // The "name" row drops the prefix, so only the name is wrong.
            if (kind == u"name")
                name = QStringLiteral("planted");
            QVERIFY(QDir().mkpath(base().path() + u'/' + name));
            // The "mode" row also grants read and search to others. All other rows use exactly the
            // owner-only mode a real folder has.
            QVERIFY(QFile::setPermissions(
                base().path() + u'/' + name,
                kind == u"mode" ? kOwnerOnly | QFile::ReadOther | QFile::ExeOther : kOwnerOnly));
            // The "lock link" row makes .lock a link to the outside lock file. The "no lock" row
            // writes no lock file at all; the remaining rows write a plain empty one.
            if (kind == u"lock link")
                QVERIFY(QFile::link(elsewhere.filePath(".lock"),
                                    base().path() + u'/' + name + "/.lock"));
            else if (kind != u"no lock")
                writeFile(base().path() + u'/' + name + "/.lock", "");
        }
        // Whatever was planted must be neither listed as abandoned nor adoptable.
        QVERIFY(abandonedComposerFolders(base()).isEmpty());
        Result<ComposerFolder> taken = ComposerFolder::adopt(base(), name);
        QVERIFY(!taken);
        // The file outside the working folder must still exist with its bytes unchanged after the
        // listing and adopt attempts.
        QFile precious(elsewhere.filePath("precious.txt"));
        QVERIFY(precious.open(QIODevice::ReadOnly));
        QCOMPARE(precious.readAll(), QByteArray("precious"));
    }
};

QTEST_GUILESS_MAIN(TestComposerFolder)
#include "tst_ComposerFolder.moc"
