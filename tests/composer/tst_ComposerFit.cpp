/*
 * Each test starts a local SMTP peer that saves each message it receives as a file in a temporary
 * inbox, puts large sample photos from a test photo host into a composer, and clicks Send. A
 * helper answers Yes to any confirmation box and records its text. The test then checks the one
 * question that was asked and the message that arrived. The size limit comes either from the
 * server or from a value stored in the plugin settings before the composer is built. The last test
 * runs once for each stored keep-location choice and checks the metadata of the scaled copy.
 */
#include "composer/ComposerWindow.h"
#include "composer/MessageSender.h"
#include "composer/PlacedPictures.h"
#include "editor/MessageEditor.h"
#include "host/core/HostExports.h"
#include "settings/PluginSettings.h"
#include "settings/ServerSizeLimit.h"
#include "settings/SettingsManager.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PhotoTestHost.h"
#include "tests/support/PositionTags.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TestPaths.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

using mv::ComposerWindow;
using testsupport::PythonPeer;

// A message over the server's limit, sent from the composer with photos of the reference host:
// one question, and on Yes the photos go smaller through the host's scaling service and the
// message is delivered under the limit.
class TestComposerFit : public QObject
{
    Q_OBJECT
  private slots:
    void photosMadeSmallerOnYes()
    {
        QTemporaryDir inbox;
        QVERIFY(inbox.isValid());
        PythonPeer server;
        QString error;
        // The server refuses anything over 300000 bytes, which is the same bound the delivered
        // file is checked against below.
        QVERIFY2(
            server.start(testsupport::aiosmtpdServerScript(),
                         {"--mode", "plain", "--folder", inbox.path(), "--size-limit", "300000"},
                         &error),
            qPrintable(error));
        // The trailing slash lets the file names below be appended directly.
        const QString samples = testsupport::samplePhotos() + u'/';
        const QStringList photos{samples + "alpine-lake.jpg", samples + "forest-path.jpg"};
        // The host is built before the composer, and host.id(i) gives the item of photos[i] when
        // it is placed.
        testsupport::PhotoTestHost host(photos);

        ComposerWindow composer;
        mv::MailSettings account;
        account.UserName = QStringLiteral("ann@example.org");
        account.SMTPServer = QStringLiteral("127.0.0.1");
        // The port is known only after start succeeded, so the server must be running before the
        // account is filled in.
        account.SMTPPort = server.port();
        account.SecureConnectionType = 0;
        // The account goes straight to the sender, without passing through the settings store.
        composer.sender().useAccount(account);
        composer.findChild<QComboBox*>(QStringLiteral("cbTo"))
            ->setEditText(QStringLiteral("bob@example.net"));
        composer.findChild<QComboBox*>(QStringLiteral("cbSubject"))
            ->setEditText(QStringLiteral("Trip"));
        // Placed "As is": the host's own files, with their items.
        for (int i = 0; i < photos.size(); ++i) {
            QVERIFY(composer.placePhotoFile(photos[i], host.id(i)));
        }

        // The answerer must exist before the click, so that it is in place when the question opens
        // as a modal box.
        testsupport::ModalAnswerer answerer(
            testsupport::ModalAnswerer::ConfirmBoxes); // Yes to the question
        // The checks run straight after the click, so the question, the scaling and the delivery
        // must all be done by the time click returns.
        composer.findChild<QAbstractButton*>(QStringLiteral("bSend"))->click();
        // The server is stopped only after the send, and before the inbox is read.
        server.stop();

        // There is exactly one box, the question, so no error box followed it.
        QCOMPARE(answerer.boxTexts.size(), 1);
        // On failure the message shows every box text, joined by "|".
        QVERIFY2(answerer.boxTexts.first().startsWith(
                     QStringLiteral("Make the photos smaller to fit (about ")),
                 qPrintable(answerer.boxTexts.join(u'|')));
        const QString eml = QDir(inbox.path()).filePath(QStringLiteral("message-1.eml"));
        // QFileInfo reports size 0 for a missing file, so this also proves message-1.eml arrived.
        QVERIFY(QFileInfo(eml).size() > 0);
        QVERIFY2(QFileInfo(eml).size() <= 300000,
                 qPrintable(QString::number(QFileInfo(eml).size())));
        // The host scaled each photo once, into the working folder; the originals are as they
        // were, and the message now holds the copies.
        QCOMPARE(testsupport::calls().copyListItems, (QList<int>{1, 1}));
        for (int i = 0; i < photos.size(); ++i) {
            // The placed list now names the copies instead of the host's originals, and each copy
            // is in the composer's working folder and smaller than its original.
            QVERIFY(composer.placedPictures().files()[i] != photos[i]);
            QVERIFY(composer.placedPictures().files()[i].startsWith(composer.workingFolder()));
            QVERIFY(QFileInfo(composer.placedPictures().files()[i]).size() <
                    QFileInfo(photos[i]).size());
        }
        // Only one message reached the server, so it did not refuse a first attempt that was then
        // sent again.
        QVERIFY(!QFile::exists(QDir(inbox.path()).filePath(QStringLiteral("message-2.eml"))));
    }

    // A limit remembered from an earlier send counts before connecting: the photos go smaller
    // first, and a server that would have taken more gets a message within the remembered one.
    void rememberedLimitFittedBeforeConnecting()
    {
        // No --size-limit is given here, so the server would accept the full-sized message and
        // only the remembered limit can make the photos smaller.
        QTemporaryDir inbox;
        QVERIFY(inbox.isValid());
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(testsupport::aiosmtpdServerScript(),
                              {"--mode", "plain", "--folder", inbox.path()}, &error),
                 qPrintable(error));
        {
            // The block ends the store's life before the composer is created, so the composer
            // reads the limit on its own.
            const std::unique_ptr<mv::SettingsManager> store = mv::createPluginSettingsManager();
            mv::openPluginStore(*store);
            // The limit is stored under the same host and port that the account below uses.
            mv::storeServerSizeLimit(*store, QStringLiteral("127.0.0.1"), server.port(), 300000);
        }
        const QString samples = testsupport::samplePhotos() + u'/';
        const QStringList photos{samples + "alpine-lake.jpg", samples + "forest-path.jpg"};
        testsupport::PhotoTestHost host(photos);
        ComposerWindow composer;
        mv::MailSettings account;
        account.UserName = QStringLiteral("ann@example.org");
        account.SMTPServer = QStringLiteral("127.0.0.1");
        account.SMTPPort = server.port();
        // SecureConnectionType keeps the value MailSettings starts with.
        composer.sender().useAccount(account);
        composer.findChild<QComboBox*>(QStringLiteral("cbTo"))
            ->setEditText(QStringLiteral("bob@example.net"));
        for (int i = 0; i < photos.size(); ++i) {
            QVERIFY(composer.placePhotoFile(photos[i], host.id(i)));
        }
        testsupport::ModalAnswerer answerer(testsupport::ModalAnswerer::ConfirmBoxes);
        composer.findChild<QAbstractButton*>(QStringLiteral("bSend"))->click();
        server.stop();
        // The question still comes up even though the server takes any size, so the remembered
        // limit was applied before the message went out.
        QCOMPARE(answerer.boxTexts.size(), 1);
        QVERIFY(answerer.boxTexts.first().startsWith(
            QStringLiteral("Make the photos smaller to fit (about ")));
        const QString eml = QDir(inbox.path()).filePath(QStringLiteral("message-1.eml"));
        QVERIFY(QFileInfo(eml).size() > 0);
        QVERIFY2(QFileInfo(eml).size() <= 300000,
                 qPrintable(QString::number(QFileInfo(eml).size())));
    }

    // A fitted copy keeps where the photo was taken exactly when the user chose "Keep location"
    // in the resize dialog, as Optimize's copies do.
    void fittedCopyKeepsLocationOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("keepLocation");
        QTest::newRow("position left out") << false;
        QTest::newRow("Keep location ticked") << true;
    }
    void fittedCopyKeepsLocationOnlyWhenAsked()
    {
        QFETCH(bool, keepLocation);
        QTemporaryDir inbox;
        // The photo goes into a folder of its own so that exiftool can rewrite it without touching
        // the samples.
        QTemporaryDir photos;
        QVERIFY(inbox.isValid() && photos.isValid());
        // A camera photo large enough to need fitting, with the position and facts of the
        // position fixture.
        const QString photo = photos.filePath(QStringLiteral("harbour.jpg"));
        QVERIFY(QFile::copy(testsupport::samplePhoto(QStringLiteral("alpine-lake.jpg")), photo));
        // Giving the owner write access lets exiftool overwrite the copy in place.
        QVERIFY(QFile::setPermissions(photo, QFile::ReadOwner | QFile::WriteOwner));
        // Every tag of the position fixture is copied into the photo, and exiftool must exit with
        // 0.
        QCOMPARE(QProcess::execute(QStringLiteral("exiftool"),
                                   {"-q", "-overwrite_original", "-tagsFromFile",
                                    testsupport::kPhotoWithPosition, "-all:all", photo}),
                 0);
        // This is a precondition: the photo carries position tags before sending, so any missing
        // tags in the copy come from the fitting.
        QVERIFY(!testsupport::positionTags(testsupport::exiftoolTags(photo)).isEmpty());

        PythonPeer server;
        QString error;
        QVERIFY2(server.start(testsupport::aiosmtpdServerScript(),
                              {"--mode", "plain", "--folder", inbox.path()}, &error),
                 qPrintable(error));
        {
            const std::unique_ptr<mv::SettingsManager> store = mv::createPluginSettingsManager();
            mv::openPluginStore(*store);
            mv::storeServerSizeLimit(*store, QStringLiteral("127.0.0.1"), server.port(), 300000);
            // The keep-location choice of this row is stored together with the limit, before the
            // composer opens.
            store->writeParameter(QLatin1String(mv::param::kKeepLocation),
                                  mv::Variant(keepLocation));
        }
        testsupport::PhotoTestHost host({photo});
        // The host API's CopyListToTemp2 entry is pointed at _CopyListToTemp2 after the host
        // exists and before the composer is created.
        mv::hostApi().CopyListToTemp2 = &_CopyListToTemp2;
        ComposerWindow composer;
        mv::MailSettings account;
        account.UserName = QStringLiteral("ann@example.org");
        account.SMTPServer = QStringLiteral("127.0.0.1");
        account.SMTPPort = server.port();
        composer.sender().useAccount(account);
        composer.findChild<QComboBox*>(QStringLiteral("cbTo"))
            ->setEditText(QStringLiteral("bob@example.net"));
        QVERIFY(composer.placePhotoFile(photo, host.id(0)));
        testsupport::ModalAnswerer answerer(
            testsupport::ModalAnswerer::ConfirmBoxes); // Yes to the question
        composer.findChild<QAbstractButton*>(QStringLiteral("bSend"))->click();
        server.stop();

        QCOMPARE(answerer.boxTexts.size(), 1);
        const QString copy = composer.placedPictures().files().first();
        QVERIFY(copy != photo);
        QVERIFY(copy.startsWith(composer.workingFolder()));
        // checkCopy returns an empty string when the copy matches the expected keepLocation, and a
        // description of the problem otherwise.
        const QString problem = testsupport::checkCopy(copy, keepLocation);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_MAIN(TestComposerFit)
#include "tst_ComposerFit.moc"
