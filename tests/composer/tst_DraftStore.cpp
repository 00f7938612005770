#include "composer/core/DraftStore.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The drafts folder: drafts read back as written, written whole or not at all (a writer killed
// with SIGKILL at any moment leaves a draft that reads), private to the user, and what is not a
// draft of ours is never read as one. The files a draft needs from its composer's folder are kept
// beside it (a link, or a copy on another file system), brought back when they are gone, and go
// with the draft.

using namespace mv;

namespace {

Draft sampleDraft(const QString& folder, int size)
{
    Draft draft;
    draft.folderName = folder;
    draft.saved = QDateTime(QDate(2026, 12, 13), QTime(9, 41, 7, 250), Qt::UTC);
    draft.html = QStringLiteral("<p>Dear Grandma, \u00e9t\u00e9 &amp; <b>\"sun\"</b></p>") +
                 QString(size, u'x');
    draft.to = QStringLiteral("Grandma <grandma@example.org>");
    draft.cc = QString();
    draft.subject = QStringLiteral("Holiday \u2014 day 1");
    draft.templateEntry = 5;
    draft.templateName = QStringLiteral("Holiday Journal");
    draft.templateFiles = {"main.xml", "message.htm", "images\\pin.gif"};
    draft.placedFiles = {"/home/ann/.cache/Temp/Vistrel/Mailvane/" + folder + "/lake.jpg"};
    draft.placedItemIds = {11};
    return draft;
}

const QString kPhoto = testsupport::samplePhoto(QStringLiteral("alpine-lake.jpg"));

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct stat fileStatus(const QString& path)
{
    struct stat status = {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

QFile::Permissions permissions(const QString& path)
{
    return QFileInfo(path).permissions() & QFile::Permissions(0x7777);
}

} // namespace

class TestDraftStore : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir m_data;

  private slots:
    void init() { QDir(m_data.filePath("Vistrel")).removeRecursively(); }

    void roundTrip_data()
    {
        QTest::addColumn<Draft>("draft");
        QTest::newRow("a message around a design") << sampleDraft("composer-abc", 10);
        Draft plain;
        plain.folderName = QStringLiteral("composer-plain");
        plain.saved = QDateTime::currentDateTimeUtc();
        plain.html = QStringLiteral("<p>Hi</p>");
        QTest::newRow("text only, no template") << plain;
        QTest::newRow("a large message") << sampleDraft("composer-large", 3 * 1024 * 1024);
    }
    void roundTrip()
    {
        QFETCH(Draft, draft);
        const QString data = m_data.filePath("Vistrel/Mailvane");
        Result<DraftStore> store = DraftStore::open(data, true);
        QVERIFY2(store, qPrintable(store.error()));
        QCOMPARE(permissions(store->path()), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadUser |
                                                 QFile::WriteUser | QFile::ExeUser);
        QVERIFY(store->save(draft));
        QCOMPARE(store->folderNames(), QStringList{draft.folderName});
        const std::optional<Draft> read = store->load(draft.folderName);
        QVERIFY(read);
        QCOMPARE(read->saved, draft.saved);
        QVERIFY(*read == draft);
        // Only the draft is left in the folder: no temporary file.
        QCOMPARE(QDir(store->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{draft.folderName + ".draft"});
        store->remove(draft.folderName);
        QVERIFY(!store->load(draft.folderName));
        QVERIFY(store->folderNames().isEmpty());
    }

    // A writer killed at a random moment while it saves, over and over: the draft that is left
    // reads, and is one of those it wrote whole.
    void killedWhileSaving_data()
    {
        QTest::addColumn<int>("delayMs");
        for (const int delay : {5, 20, 60, 150})
            QTest::addRow("killed after %d ms", delay) << delay;
    }
    void killedWhileSaving()
    {
        QFETCH(int, delayMs);
        const QString data = m_data.filePath("Vistrel/Mailvane");
        Result<DraftStore> store = DraftStore::open(data, true);
        QVERIFY(store);
        QVERIFY(store->save(sampleDraft("composer-killed", 1)));
        const pid_t writer = ::fork();
        QVERIFY(writer >= 0);
        if (writer == 0) {
            for (int round = 2;; ++round)
                (void)store->save(sampleDraft("composer-killed", round * 4096));
        }
        QTest::qWait(delayMs);
        QCOMPARE(::kill(writer, SIGKILL), 0);
        int status = 0;
        QCOMPARE(::waitpid(writer, &status, 0), writer);
        QVERIFY(WIFSIGNALED(status));

        const std::optional<Draft> left = store->load("composer-killed");
        QVERIFY(left);
        const int round = int((left->html.size() - sampleDraft("x", 0).html.size()));
        QVERIFY(round == 1 || round % 4096 == 0);
        QVERIFY(*left == sampleDraft("composer-killed", round));
        // A temporary file of the killed writer is never taken for a draft.
        QCOMPARE(store->folderNames(), QStringList{"composer-killed"});
    }

    // The photos' copies of a composer's folder kept with its draft: on the same file system the
    // same file (a link), on another one (memory, /dev/shm) a copy; private either way. A link in
    // the folder is never kept, what the message no longer needs goes, and what the folder lost
    // comes back from the draft's files.
    void keptFiles_data()
    {
        QTest::addColumn<QString>("composerBase");
        QTest::addColumn<bool>("linked");
        QTest::newRow("same file system") << QString() << true;
        QTest::newRow("another file system") << QStringLiteral("/dev/shm") << false;
    }
    void keptFiles()
    {
        QFETCH(QString, composerBase);
        QFETCH(bool, linked);
        const QString data = m_data.filePath("Vistrel/Mailvane");
        Result<DraftStore> store = DraftStore::open(data, true);
        QVERIFY(store);
        QTemporaryDir composer(composerBase.isEmpty() ? m_data.filePath("composer-XXXXXX")
                                                      : composerBase + "/composer-XXXXXX");
        QVERIFY(composer.isValid());
        if (linked != (fileStatus(composer.path()).st_dev == fileStatus(store->path()).st_dev))
            QSKIP("/dev/shm is on the same file system as the test's data folder here");
        QVERIFY(QFile::copy(kPhoto, composer.filePath("lake.jpg")));
        QVERIFY(QFile::copy(kPhoto, composer.filePath("pier.jpg")));
        QVERIFY(QFile::link(composer.filePath("lake.jpg"), composer.filePath("link.jpg")));
        const int folder = ::open(QFile::encodeName(composer.path()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folder >= 0);
        const auto closeFolder = qScopeGuard([folder] { ::close(folder); });
        const QString name = QStringLiteral("composer-kept");
        const QString files = store->path() + "/" + name + ".files";

        QVERIFY(store->keepFiles(name, folder, {"lake.jpg", "pier.jpg"}));
        QCOMPARE(store->keptFiles(name), (QStringList{"lake.jpg", "pier.jpg"}));
        QCOMPARE(fileStatus(files).st_mode & 07777, mode_t(0700));
        QCOMPARE(contents(files + "/lake.jpg"), contents(kPhoto));
        QCOMPARE(fileStatus(files + "/lake.jpg").st_mode & 07777, mode_t(0600));
        QCOMPARE(fileStatus(files + "/lake.jpg").st_ino ==
                     fileStatus(composer.filePath("lake.jpg")).st_ino,
                 linked);

        // The message lost a photo and names a link: the photo goes, the link is not kept.
        const Status refused = store->keepFiles(name, folder, {"lake.jpg", "link.jpg"});
        QVERIFY(!refused);
        QVERIFY2(refused.error().contains("link.jpg"), qPrintable(refused.error()));
        QCOMPARE(store->keptFiles(name), QStringList{"lake.jpg"});
        QVERIFY(!QFileInfo::exists(files + "/link.jpg"));

        // The photo's copy replaced in the folder: the draft keeps the new one.
        QVERIFY(QFile::remove(composer.filePath("lake.jpg")));
        QVERIFY(QFile::copy(composer.filePath("pier.jpg"), composer.filePath("lake.jpg")));
        QFile grown(composer.filePath("lake.jpg"));
        QVERIFY(grown.open(QIODevice::Append));
        grown.write("more");
        grown.close();
        QVERIFY(store->keepFiles(name, folder, {"lake.jpg"}));
        QCOMPARE(contents(files + "/lake.jpg"), contents(composer.filePath("lake.jpg")));

        // The folder cleaned away: the kept photo comes back, once.
        const QByteArray kept = contents(files + "/lake.jpg");
        QTemporaryDir fresh(m_data.filePath("composer-XXXXXX"));
        const int target =
            ::open(QFile::encodeName(fresh.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(target >= 0);
        const auto closeTarget = qScopeGuard([target] { ::close(target); });
        QCOMPARE(store->restoreFiles(name, target), QStringList{"lake.jpg"});
        QCOMPARE(contents(fresh.filePath("lake.jpg")), kept);
        QCOMPARE(store->restoreFiles(name, target), QStringList());

        // The draft removed (sent or discarded): its files go with it.
        QVERIFY(store->save(sampleDraft(name, 1)));
        store->remove(name);
        QVERIFY(!store->load(name));
        QVERIFY(!QFileInfo::exists(files));
        QCOMPARE(store->keptFiles(name), QStringList());
        QVERIFY(QFileInfo::exists(fresh.filePath("lake.jpg")));
    }

    // Files in the drafts folder that are not drafts of ours read as nothing.
    void foreignFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = DraftStore::encode(sampleDraft("composer-foreign", 1));
        QTest::newRow("torn in the middle") << whole.left(whole.size() / 2);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another version")
            << QByteArray(whole).replace("\"version\":1", "\"version\":9");
        QTest::newRow("a folder name with a slash")
            << QByteArray(whole).replace("composer-foreign", "../composer-foreign");
        QTest::newRow("not JSON") << QByteArray("Dear Grandma");
    }
    void foreignFiles()
    {
        QFETCH(QByteArray, bytes);
        const QString data = m_data.filePath("Vistrel/Mailvane");
        Result<DraftStore> store = DraftStore::open(data, true);
        QVERIFY(store);
        QFile file(store->path() + "/composer-foreign.draft");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QVERIFY(!store->load("composer-foreign"));
    }

    // A drafts folder that is a link or open to others is refused; nothing is written there.
    void foreignFolderIsRefused_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a link") << true;
        QTest::newRow("open to others") << false;
    }
    void foreignFolderIsRefused()
    {
        QFETCH(bool, link);
        const QString data = m_data.filePath("Vistrel/Mailvane");
        QVERIFY(QDir().mkpath(data));
        QTemporaryDir elsewhere;
        if (link) {
            QVERIFY(QFile::link(elsewhere.path(), data + "/Drafts"));
        } else {
            QVERIFY(QDir().mkpath(data + "/Drafts"));
            QVERIFY(QFile::setPermissions(data + "/Drafts", QFile::ReadOwner | QFile::WriteOwner |
                                                                QFile::ExeOwner | QFile::ReadOther |
                                                                QFile::ExeOther));
        }
        const Result<DraftStore> store = DraftStore::open(data, true);
        QVERIFY(!store);
        QVERIFY2(store.error().contains(data + "/Drafts"), qPrintable(store.error()));
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDraftStore)
#include "tst_DraftStore.moc"
