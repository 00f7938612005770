// Faults around the composer that must lose nothing: history files that are damaged, binary,
// hold a line of a megabyte or 10,000 lines; a working folder that cannot be written, a file in
// it that cannot be replaced, and a disk that fills up while photos are copied. The user is told,
// nothing half-written is sent, and once the fault is gone the message goes out whole.
#include "tests/composer/HostLists.h"
#include "tests/support/LimitedFolder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PhotoTestHost.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TestFiles.h"

#include "composer/ComposerWindow.h"
#include "composer/PlacedPictures.h"
#include "composer/core/HistoryFile.h"
#include "mail/body/PictureCheck.h"
#include "settings/PluginSettings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDirIterator>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using testsupport::LimitedFolder;
using testsupport::ModalAnswerer;
using testsupport::PhotoTestHost;
using testsupport::PythonPeer;

namespace {

const QString kServer = testsupport::aiosmtpdServerScript();

QString userDataFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Vistrel/Mailvane");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Noise does not compress: a JPEG of a few hundred kilobytes.
QString writeNoisyJpeg(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = random->generate() | 0xff000000u;
    }
    if (!image.save(path, "JPEG", 95))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The account of the tests, stored before a composer opens (which reads it then).
void storeAccount(quint16 port)
{
    mv::MailSettings account;
    account.UserName = QStringLiteral("ann@example.org");
    account.FromName = QStringLiteral("Ann Lee");
    account.SMTPServer = QStringLiteral("localhost");
    account.SMTPPort = port;
    account.SecureConnectionType = 0;
    auto store = mv::createPluginSettingsManager();
    mv::openPluginStore(*store);
    mv::writeMailSettings(*store, account);
}

struct Composer
{
    mv::ComposerWindow window;

    Composer() { composertest::fetchHostLists(window); }
    void show()
    {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    QComboBox* field(const char* name) const { return window.findChild<QComboBox*>(name); }
    QTextEdit* editor() const { return window.findChild<QTextEdit*>("WYSIWYGEditor"); }
    void send() { window.findChild<QAbstractButton*>("bSend")->click(); }
    void write(const QString& text)
    {
        field("cbTo")->setEditText(QStringLiteral("bob@example.net"));
        field("cbSubject")->setEditText(QStringLiteral("Photos"));
        QTextCursor cursor = editor()->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        editor()->setTextCursor(cursor);
    }
};

QStringList comboEntries(QComboBox* field)
{
    QStringList entries;
    for (int i = 0; i < field->count(); ++i)
        entries.append(field->itemText(i));
    return entries;
}

// The files below a folder, with paths relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // The composer's lock on its folder is no file of the message.
    files.removeAll(QStringLiteral(".lock"));
    files.sort();
    return files;
}

} // namespace

class TestComposerFaults : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    std::unique_ptr<PythonPeer> startServer(const QString& inbox)
    {
        QDir().mkpath(inbox);
        auto server = std::make_unique<PythonPeer>();
        QString error;
        if (!server->start(kServer, {"--mode", "plain", "--folder", inbox}, &error)) {
            qWarning("%s", qPrintable(error));
            return nullptr;
        }
        return server;
    }

  private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    // History files the composer meets: it opens with every line in its lists, and closing it
    // writes every line back.
    void historyFilesLoseNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("lines");
        QTest::newRow("damaged and binary")
            << testsupport::readFile(TEST_DATA_DIR "/composer/binary-and-utf8-lines.ini") << 4;
        QTest::newRow("single-byte")
            << testsupport::readFile(TEST_DATA_DIR "/composer/latin1-lines.ini") << 3;
        QTest::newRow("a line of a megabyte")
            << "ann@example.org\r\n" + QByteArray(1024 * 1024, 'x') + "\r\nbob@example.org\r\n"
            << 3;
        QByteArray many;
        for (int i = 0; i < 10000; ++i)
            many += "person" + QByteArray::number(i) + "@example.org\r\n";
        QTest::newRow("10,000 lines") << many << 10000;
    }
    void historyFilesLoseNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, lines);
        const QString recipients = userDataFolder() + "/LastRecipients.ini";
        const QString subjects = userDataFolder() + "/LastSubjects.ini";
        writeBytes(recipients, content);
        writeBytes(subjects, content);
        const std::optional<QStringList> before = mv::readHistoryFile(recipients);
        QVERIFY(before && before->size() == lines);
        {
            PhotoTestHost host({});
            ModalAnswerer boxes(ModalAnswerer::ConfirmBoxes);
            Composer composer;
            composer.show();
            QCOMPARE(comboEntries(composer.field("cbTo")), *before);
            QCOMPARE(comboEntries(composer.field("cbCC")), *before);
            QCOMPARE(comboEntries(composer.field("cbSubject")), *before);
            composer.window.close();
            QVERIFY(boxes.boxTexts.isEmpty());
        }
        QCOMPARE(mv::readHistoryFile(recipients), before);
        QCOMPARE(mv::readHistoryFile(subjects), before);
        QFile::remove(recipients);
        QFile::remove(subjects);
    }

    // A user cache folder on a read-only disk: the run names the folder instead of working
    // where nothing can be kept.
    void workingFolderCannotBeMade()
    {
        LimitedFolder cache(1024 * 1024);
        if (!cache.isValid())
            QSKIP(qPrintable(cache.reason()));
        QVERIFY(cache.setReadOnly(true));
        const QByteArray saved = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        const auto restore = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", saved); });
        PhotoTestHost host({});
        Composer composer;
        QVERIFY2(composer.window.unusableReason().contains(cache.path()),
                 qPrintable(composer.window.unusableReason()));
    }

    // A file in the working folder that cannot be replaced (here "message.htm", made immutable,
    // which binds the superuser too): Send says which file and sends nothing; once the file can
    // be replaced again the message goes out.
    void fileInWorkingFolderCannotBeReplaced()
    {
        const QString inbox = m_folder.filePath("inbox-immutable");
        const auto server = startServer(inbox);
        QVERIFY(server);
        storeAccount(server->port());
        PhotoTestHost host({});
        Composer composer;
        composer.show();
        const QString blocked = composer.window.workingFolder() + "/message.htm";
        writeBytes(blocked, "<html>left behind</html>");
        if (!testsupport::setImmutable(blocked, true)) {
            if (::geteuid() == 0)
                QSKIP("the file system has no immutable attribute");
            QVERIFY(QFile::setPermissions(composer.window.workingFolder(),
                                          QFile::ReadOwner | QFile::ExeOwner));
        }
        const auto release = qScopeGuard([&] {
            testsupport::setImmutable(blocked, false);
            QFile::setPermissions(composer.window.workingFolder(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        composer.write(QStringLiteral("Hello"));
        {
            ModalAnswerer boxes(ModalAnswerer::ConfirmBoxes);
            composer.send();
            QCOMPARE(boxes.boxTexts.size(), 1);
            QVERIFY2(boxes.boxTexts.first().startsWith("Cannot write " + blocked),
                     qPrintable(boxes.boxTexts.first()));
        }
        QVERIFY(QDir(inbox).entryList(QDir::Files).isEmpty());
        QVERIFY(composer.editor()->toPlainText().contains("Hello"));

        testsupport::setImmutable(blocked, false);
        QFile::setPermissions(composer.window.workingFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ModalAnswerer boxes(ModalAnswerer::ConfirmBoxes);
        composer.send();
        QVERIFY2(boxes.boxTexts.isEmpty(), qPrintable(boxes.boxTexts.join(u'|')));
        QVERIFY(QFile::exists(QDir(inbox).filePath("message-1.eml")));
    }

    // The disk fills up while the selected photos are copied (as they are, or scaled by the
    // host): each photo that did not fit is reported, every photo placed is whole, no piece of
    // a file is left in the working folder, Send on the full disk sends nothing, and with room
    // again the message goes out with every placed photo whole.
    void diskFullWhileCopyingPhotos_data()
    {
        QTest::addColumn<bool>("scaled");
        QTest::newRow("as they are") << false;
        QTest::newRow("scaled by the host") << true;
    }
    void diskFullWhileCopyingPhotos()
    {
        QFETCH(bool, scaled);
        // The thumbnails of the strip go to the same disk; 24 photos of some 280 KB each fill
        // it whatever they take.
        LimitedFolder cache(3 * 1024 * 1024);
        if (!cache.isValid())
            QSKIP(qPrintable(cache.reason()));
        const QByteArray saved = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        const auto restore = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", saved); });
        // What the user deletes later to make room.
        writeBytes(cache.path("/ballast"), QByteArray(256 * 1024, 'b'));

        QTemporaryDir photos;
        QStringList paths;
        QList<qsizetype> all;
        for (int i = 0; i < 24; ++i) {
            paths.append(writeNoisyJpeg(photos.filePath(QStringLiteral("photo-%1.jpg").arg(i)),
                                        QSize(640, 480)));
            all.append(i);
        }
        const QString inbox = m_folder.filePath(QStringLiteral("inbox-full-%1").arg(scaled));
        const auto server = startServer(inbox);
        QVERIFY(server);
        storeAccount(server->port());
        PhotoTestHost host(paths, all);
        Composer composer;
        testsupport::ModalAnswerer script;
        script.then("fsResize", [scaled](QWidget* w) {
            w->findChild<QRadioButton*>(scaled ? "rbOptimize" : "rbAsis")->click();
            if (scaled) {
                // Scaled copies as large as the photos: the disk fills up all the same.
                w->findChild<QLineEdit*>("eWidth")->setText("640");
                w->findChild<QLineEdit*>("eHeight")->setText("480");
                w->findChild<QSlider*>("tbQuality")->setValue(10);
            }
            w->findChild<QPushButton*>("bOK")->click();
        });
        ModalAnswerer boxes(ModalAnswerer::ConfirmBoxes);
        composer.show();
        QTRY_VERIFY_WITH_TIMEOUT(script.done(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!composer.window.findChild<QDialog*>("fsResize"), 30000);
        QTest::qWait(100);

        const QStringList placed = composer.window.placedPictures().files();
        QVERIFY2(!placed.isEmpty() && placed.size() < paths.size(),
                 qPrintable(QString::number(placed.size())));
        QCOMPARE(boxes.boxTexts.size(), paths.size() - placed.size());
        for (const QString& file : placed) {
            const mv::Result<mv::PictureFormat> check = mv::checkPictureFile(file, file);
            QVERIFY2(check.ok(), qPrintable(check.error()));
        }
        // Nothing but the placed photos: no piece of a copy that did not fit.
        QStringList placedNames;
        for (const QString& file : placed)
            placedNames.append(QDir(composer.window.workingFolder()).relativeFilePath(file));
        placedNames.sort();
        QCOMPARE(filesBelow(composer.window.workingFolder()), placedNames);

        // Send while the disk is full: told, nothing sent.
        QVERIFY(cache.fill(QStringLiteral("filler")));
        composer.write(QStringLiteral("Hello"));
        boxes.boxTexts.clear();
        composer.send();
        QCOMPARE(boxes.boxTexts.size(), 1);
        QVERIFY2(boxes.boxTexts.first().startsWith("Cannot write "),
                 qPrintable(boxes.boxTexts.first()));
        QVERIFY(QDir(inbox).entryList(QDir::Files).isEmpty());

        // With room again, the message goes out with every placed photo.
        QVERIFY(QFile::remove(cache.path("/filler")));
        QVERIFY(QFile::remove(cache.path("/ballast")));
        boxes.boxTexts.clear();
        composer.send();
        QVERIFY2(boxes.boxTexts.isEmpty(), qPrintable(boxes.boxTexts.join(u'|')));
        const QByteArray message = testsupport::readFile(QDir(inbox).filePath("message-1.eml"));
        QCOMPARE(message.count("Content-Type: image/jpeg"), placed.size());
        composer.window.close();
    }
};

QTEST_MAIN(TestComposerFaults)
#include "tst_ComposerFaults.moc"
