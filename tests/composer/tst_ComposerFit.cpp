#include "composer/ComposerWindow.h"
#include "editor/MessageEditor.h"
#include "settings/PluginSettings.h"
#include "settings/ServerSizeLimit.h"
#include "settings/SettingsManager.h"
#include "tests/composer/ComposerWindowTestAccess.h"
#include "tests/photos/PhotoTestHost.h"
#include "tests/platform/net/PythonPeer.h"
#include "tests/support/BoxAnswerer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

using mv::ComposerWindow;
using mv::ComposerWindowTestAccess;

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
        QVERIFY2(
            server.start(QStringLiteral(SMTP_TEST_DIR "/aiosmtpd_server.py"),
                         {"--mode", "plain", "--folder", inbox.path(), "--size-limit", "300000"},
                         &error),
            qPrintable(error));
        const QString samples = QStringLiteral(TEST_DATA_DIR "/../../samples/photos/");
        const QStringList photos{samples + "alpine-lake.jpg", samples + "forest-path.jpg"};
        phototest::PhotoTestHost host(photos);

        ComposerWindow composer;
        ComposerWindowTestAccess access(composer);
        mv::MailSettings account;
        account.UserName = QStringLiteral("ann@example.org");
        account.SMTPServer = QStringLiteral("127.0.0.1");
        account.SMTPPort = server.port();
        account.SecureConnectionType = 0;
        access.mailSettings() = account;
        composer.findChild<QComboBox*>(QStringLiteral("cbTo"))
            ->setEditText(QStringLiteral("bob@example.net"));
        composer.findChild<QComboBox*>(QStringLiteral("cbSubject"))
            ->setEditText(QStringLiteral("Trip"));
        // Placed "As is": the host's own files, with their items.
        for (int i = 0; i < photos.size(); ++i) {
            QVERIFY(access.insertPhotoFile(photos[i]));
            access.placedItemIds().last() = host.id(i);
        }

        testsupport::BoxAnswerer answerer; // Yes to the question
        composer.findChild<QAbstractButton*>(QStringLiteral("bSend"))->click();
        server.stop();

        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.first().startsWith(
                     QStringLiteral("Make the photos smaller to fit (about ")),
                 qPrintable(answerer.texts.join(u'|')));
        const QString eml = QDir(inbox.path()).filePath(QStringLiteral("message-1.eml"));
        QVERIFY(QFileInfo(eml).size() > 0);
        QVERIFY2(QFileInfo(eml).size() <= 300000,
                 qPrintable(QString::number(QFileInfo(eml).size())));
        // The host scaled each photo once, into the working folder; the originals are as they
        // were, and the message now holds the copies.
        QCOMPARE(phototest::calls().copyListItems, (QList<int>{1, 1}));
        for (int i = 0; i < photos.size(); ++i) {
            QVERIFY(access.placedFiles()[i] != photos[i]);
            QVERIFY(access.placedFiles()[i].startsWith(composer.workingFolder()));
            QVERIFY(QFileInfo(access.placedFiles()[i]).size() < QFileInfo(photos[i]).size());
        }
        QVERIFY(!QFile::exists(QDir(inbox.path()).filePath(QStringLiteral("message-2.eml"))));
    }

    // A limit remembered from an earlier send counts before connecting: the photos go smaller
    // first, and a server that would have taken more gets a message within the remembered one.
    void rememberedLimitFittedBeforeConnecting()
    {
        QTemporaryDir inbox;
        QVERIFY(inbox.isValid());
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(QStringLiteral(SMTP_TEST_DIR "/aiosmtpd_server.py"),
                              {"--mode", "plain", "--folder", inbox.path()}, &error),
                 qPrintable(error));
        {
            const std::unique_ptr<mv::SettingsManager> store = mv::createPluginSettingsManager();
            mv::openPluginStore(*store);
            mv::storeServerSizeLimit(*store, QStringLiteral("127.0.0.1"), server.port(), 300000);
        }
        const QString samples = QStringLiteral(TEST_DATA_DIR "/../../samples/photos/");
        const QStringList photos{samples + "alpine-lake.jpg", samples + "forest-path.jpg"};
        phototest::PhotoTestHost host(photos);
        ComposerWindow composer;
        ComposerWindowTestAccess access(composer);
        mv::MailSettings account;
        account.UserName = QStringLiteral("ann@example.org");
        account.SMTPServer = QStringLiteral("127.0.0.1");
        account.SMTPPort = server.port();
        access.mailSettings() = account;
        composer.findChild<QComboBox*>(QStringLiteral("cbTo"))
            ->setEditText(QStringLiteral("bob@example.net"));
        for (int i = 0; i < photos.size(); ++i) {
            QVERIFY(access.insertPhotoFile(photos[i]));
            access.placedItemIds().last() = host.id(i);
        }
        testsupport::BoxAnswerer answerer;
        composer.findChild<QAbstractButton*>(QStringLiteral("bSend"))->click();
        server.stop();
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(answerer.texts.first().startsWith(
            QStringLiteral("Make the photos smaller to fit (about ")));
        const QString eml = QDir(inbox.path()).filePath(QStringLiteral("message-1.eml"));
        QVERIFY(QFileInfo(eml).size() > 0);
        QVERIFY2(QFileInfo(eml).size() <= 300000,
                 qPrintable(QString::number(QFileInfo(eml).size())));
    }
};

QTEST_MAIN(TestComposerFit)
#include "tst_ComposerFit.moc"
