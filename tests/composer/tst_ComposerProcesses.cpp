#include "settings/MailSettings.h"
#include "settings/PluginSettings.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testsupport::PythonPeer;

// Two composers in two processes at once (photo_sender), each placing a copy of its own photo
// under the same name and sending it to the test SMTP server on 127.0.0.1: each message arrives
// with its own photo, byte for byte.

namespace {

const QString kSender = QStringLiteral(PHOTO_SENDER);
const QString kServer = testsupport::aiosmtpdServerScript();
const QString kPhotos = testsupport::samplePhotos();

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The decoded bodies of the message's image/jpeg parts.
QList<QByteArray> jpegParts(const QByteArray& message)
{
    QList<QByteArray> parts;
    const QString text = QString::fromLatin1(message);
    static const QRegularExpression part(
        QStringLiteral("Content-Type: image/jpeg.*?\\r?\\n\\r?\\n(.*?)\\r?\\n--"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = part.globalMatch(text); it.hasNext();) {
        const QString body = it.next().captured(1);
        parts.append(QByteArray::fromBase64(body.toLatin1()));
    }
    return parts;
}

} // namespace

class TestComposerProcesses : public QObject
{
    Q_OBJECT

  private slots:
    // Nothing left by an earlier run of this test in its own folders (a sender killed when a
    // run failed leaves a draft that the next composers would offer back).
    void init()
    {
        QDir(qEnvironmentVariable("XDG_CACHE_HOME") + "/Temp/Vistrel/Mailvane").removeRecursively();
        QDir(qEnvironmentVariable("XDG_DATA_HOME") + "/Vistrel/Mailvane/Drafts")
            .removeRecursively();
    }

    void twoProcessesSendTheirOwnPhotos()
    {
        QTemporaryDir folder;
        const QString inbox = folder.filePath("inbox");
        QVERIFY(QDir().mkpath(inbox));
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(kServer, {"--mode", "plain", "--folder", inbox}, &error),
                 qPrintable(error));
        mv::MailSettings account;
        account.UserName = QStringLiteral("ann@example.org");
        account.SMTPServer = QStringLiteral("127.0.0.1");
        account.SMTPPort = server.port();
        {
            auto store = mv::createPluginSettingsManager();
            mv::openPluginStore(*store);
            mv::writeMailSettings(*store, account);
        }

        const QString go = folder.filePath("go");
        const QList<std::pair<QString, QString>> senders{{"lake", "alpine-lake.jpg"},
                                                         {"coast", "sunset-coast.jpg"}};
        std::vector<std::unique_ptr<QProcess>> processes;
        // One after the other ready, so that the second composer opens while the first holds
        // its photo: the moment a shared folder would be cleared.
        for (const auto& [name, photo] : senders) {
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(kSender, {kPhotos + u'/' + photo, name, go});
            QVERIFY2(process->waitForReadyRead(60000), qPrintable(name));
            QCOMPARE(process->readLine().trimmed(), QByteArray("ready"));
            processes.push_back(std::move(process));
        }
        QFile start(go);
        QVERIFY(start.open(QIODevice::WriteOnly));
        start.close();
        for (const auto& process : processes) {
            QVERIFY(process->waitForFinished(120000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }

        const QStringList received = QDir(inbox).entryList({"message-*.eml"}, QDir::Files);
        QCOMPARE(received.size(), 2);
        QStringList subjects;
        for (const QString& file : received) {
            const QByteArray message = readFile(inbox + u'/' + file);
            QString subject;
            for (const auto& [name, photo] : senders) {
                if (message.contains("\nSubject: " + name.toUtf8() + "\r"))
                    subject = name;
            }
            QVERIFY2(!subject.isEmpty(), message.left(2000).constData());
            subjects.append(subject);
            const QString photo = subject == u"lake" ? "alpine-lake.jpg" : "sunset-coast.jpg";
            const QList<QByteArray> pictures = jpegParts(message);
            QCOMPARE(pictures.size(), 1);
            QVERIFY2(pictures.first() == readFile(kPhotos + u'/' + photo),
                     qPrintable(subject + " arrived without its own photo"));
        }
        subjects.sort();
        QCOMPARE(subjects, (QStringList{"coast", "lake"}));
    }
};

QTEST_GUILESS_MAIN(TestComposerProcesses)
#include "tst_ComposerProcesses.moc"
