#include "mail/SendProgressDialog.h"
#include "mail/smtp/ConfigureTransport.h"
#include "mail/smtp/DeliverMessage.h"
#include "platform/FormatByteSize.h"
#include "settings/MailSettings.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

using mv::DeliveryObserver;
using mv::Failure;
using mv::SendProgressDialog;
using mv::Status;
using testsupport::PythonPeer;

namespace {

// Looks at the progress window every few milliseconds while it is up, as a user would: notes
// each text LInfo shows, the longest pause between two looks and the bar; `act` may press a key
// or a button.
class Watcher : public QObject
{
  public:
    QStringList texts;
    qint64 longestPauseMs = 0;
    int barMaximum = -1;
    int barValue = -1;
    QStringList timesLeft; // each text LTimeLeft shows, empty ones included
    std::function<void(SendProgressDialog*)> act;

    Watcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(5);
        m_sinceLastLook.start();
    }

  private:
    void look()
    {
        auto* window = testsupport::activeModal<SendProgressDialog>();
        if (!window || !window->isVisible()) {
            m_sinceLastLook.restart();
            return;
        }
        longestPauseMs = std::max(longestPauseMs, m_sinceLastLook.restart());
        const QString text = window->findChild<QLabel*>(QStringLiteral("LInfo"))->text();
        if (texts.isEmpty() || texts.last() != text)
            texts.append(text);
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        barMaximum = bar->maximum();
        barValue = bar->value();
        const QString left = window->findChild<QLabel*>(QStringLiteral("LTimeLeft"))->text();
        if (timesLeft.isEmpty() || timesLeft.last() != left)
            timesLeft.append(left);
        if (act)
            act(window);
    }

    QTimer m_timer;
    QElapsedTimer m_sinceLastLook;
};

// A delivery that takes its time over every step, so that the window shows each.
Status slowDelivery(DeliveryObserver& observer)
{
    const auto step = [&](const char* text) {
        observer.showProgressText(QString::fromLatin1(text));
        QThread::msleep(120);
    };
    step("Connecting to SMTP server...");
    step("Authenticate...");
    step("Start sending...");
    observer.workBegin(2048);
    QThread::msleep(60); // updates come at most every 40 ms
    observer.work(1024);
    QThread::msleep(120);
    observer.work(2048);
    QThread::msleep(120);
    step("Start disconnecting...");
    return Status();
}

// Waits until the cancel flag is set, then takes a while more to wind up.
Status deliveryUntilCancelled(DeliveryObserver& observer, std::atomic<qint64>* seenAtMs,
                              const QElapsedTimer* clock)
{
    observer.showProgressText(QStringLiteral("Start sending..."));
    while (!observer.cancelRequested())
        QThread::msleep(5);
    *seenAtMs = clock->elapsed();
    QThread::msleep(200);
    return Failure::cancelled();
}

} // namespace

class TestSendProgressDialog : public QObject
{
    Q_OBJECT
  private slots:
    void design()
    {
        SendProgressDialog window;
        QCOMPARE(window.objectName(), QStringLiteral("fsProgress"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Sending message..."));
        QCOMPARE(window.size(), QSize(410, 106));
        auto* info = window.findChild<QLabel*>(QStringLiteral("LInfo"));
        QVERIFY(info);
        QCOMPARE(info->text(), QStringLiteral("Connecting..."));
        QVERIFY(info->font().bold());
        QVERIFY(info->alignment() & Qt::AlignHCenter);
        auto* bar = window.findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        QVERIFY(bar);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 0);
        auto* cancel = window.findChild<QPushButton*>(QStringLiteral("bCancel"));
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QVERIFY(!window.isBusy());
    }

    // Each step's text in turn, the upload with its byte counts, the bar to its end; the window
    // closes by itself and returns the result. The window's thread never waits for the delivery.
    void followsTheDelivery()
    {
        Watcher watcher;
        SendProgressDialog window;
        int runs = 0;
        bool busyWhileShown = false;
        watcher.act = [&](SendProgressDialog* shown) {
            busyWhileShown = shown->isBusy();
            // Activating the window again does not start the delivery again.
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(shown, &activate);
        };
        const Status result = window.run([&](DeliveryObserver& observer) {
            ++runs;
            return slowDelivery(observer);
        });
        QVERIFY(result.ok());
        QCOMPARE(runs, 1);
        QVERIFY(busyWhileShown);
        QVERIFY(!window.isBusy());
        QVERIFY(!window.isVisible());
        // The first text may already be replaced when the window is first looked at.
        watcher.texts.removeAll(QStringLiteral("Connecting..."));
        const QString half = mv::formatByteSize(1024);
        const QString all = mv::formatByteSize(2048);
        QCOMPARE(watcher.texts,
                 (QStringList{"Connecting to SMTP server...", "Authenticate...", "Start sending...",
                              QString("Sending message (%1 of %2)").arg(half, all),
                              QString("Sending message (%1 of %2)").arg(all, all),
                              "Start disconnecting..."}));
        QCOMPARE(watcher.barMaximum, 2048);
        QCOMPARE(watcher.barValue, 2048);
        QVERIFY2(watcher.longestPauseMs < 100, qPrintable(QString::number(watcher.longestPauseMs)));
    }

    // An upload that takes more than a few seconds says how long it still needs, from the rate so
    // far; a short one says nothing, and the forecast goes once all has gone.
    void timeLeftOnLongUploads()
    {
        Watcher watcher;
        SendProgressDialog window;
        QElapsedTimer clock;
        window.run([&](DeliveryObserver& observer) {
            clock.start();
            observer.workBegin(1000);
            QThread::msleep(60);
            observer.work(100);
            QThread::msleep(500);
            observer.work(200);
            QThread::msleep(100);
            QThread::msleep(3000 - clock.elapsed() + 200);
            observer.work(500); // half in about 3.2 s
            QThread::msleep(200);
            observer.work(1000);
            QThread::msleep(100);
            return Status();
        });
        QCOMPARE(watcher.timesLeft.value(0), QString());
        // None in the first three seconds, one after.
        const QStringList forecasts = watcher.timesLeft.filter(QStringLiteral("left"));
        QCOMPARE(forecasts.size(), 1);
        // Half gone in a little over three seconds: about as long again.
        static const QRegularExpression forecast(QStringLiteral("^About (\\d) s left$"));
        const QRegularExpressionMatch seconds = forecast.match(forecasts[0]);
        QVERIFY2(seconds.hasMatch() && seconds.captured(1).toInt() >= 4, qPrintable(forecasts[0]));
        QCOMPARE(watcher.timesLeft.last(), QString());
        auto* label = window.findChild<QLabel*>(QStringLiteral("LTimeLeft"));
        QVERIFY(label && label->isVisibleTo(&window));
    }

    // A message of more than 2 GB still moves the bar (which counts in int).
    void hugeMessage()
    {
        Watcher watcher;
        SendProgressDialog window;
        const qint64 total = 6LL * 1024 * 1024 * 1024;
        window.run([&](DeliveryObserver& observer) {
            observer.workBegin(total);
            observer.work(total / 2);
            QThread::msleep(100);
            observer.work(total);
            QThread::msleep(100);
            return Status();
        });
        QVERIFY(watcher.barMaximum > 0);
        QCOMPARE(watcher.barValue, watcher.barMaximum);
        QCOMPARE(watcher.texts.last(),
                 QString("Sending message (%1 of %1)").arg(mv::formatByteSize(total)));
    }

    // Cancel, Escape and the close box stop the delivery at once; the window stays until the
    // delivery has returned, and then closes by itself.
    void cancelStopsTheDelivery_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << "bCancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close box") << "close";
    }
    void cancelStopsTheDelivery()
    {
        QFETCH(QString, how);
        Watcher watcher;
        QElapsedTimer clock;
        qint64 pressedAtMs = -1;
        bool visibleWhileWindingUp = false;
        std::atomic<qint64> seenAtMs{-1};
        watcher.act = [&](SendProgressDialog* shown) {
            if (seenAtMs >= 0 && clock.elapsed() < seenAtMs + 150)
                visibleWhileWindingUp = shown->isVisible();
            if (pressedAtMs >= 0 || watcher.texts.last() != u"Start sending...")
                return;
            pressedAtMs = clock.elapsed();
            if (how == u"bCancel")
                QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("bCancel")),
                                  Qt::LeftButton);
            else if (how == u"Escape")
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                shown->close();
            QVERIFY(shown->cancelRequested());
        };
        SendProgressDialog window;
        clock.start();
        const Status result = window.run([&](DeliveryObserver& observer) {
            return deliveryUntilCancelled(observer, &seenAtMs, &clock);
        });
        QVERIFY(pressedAtMs >= 0);
        QVERIFY(result.cancelled());
        QVERIFY2(seenAtMs - pressedAtMs < 100, qPrintable(QString::number(seenAtMs - pressedAtMs)));
        QVERIFY(visibleWhileWindingUp);
        QVERIFY(!window.isVisible());
        QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("bCancel"))->isEnabled());
    }

    // Cancel once the whole message has gone, while a real server (aiosmtpd) takes two seconds
    // over its answer: the window says what it waits for, Cancel stays off meanwhile, and the
    // message the server took is reported sent.
    void cancelAfterTheFinalDotWaitsForTheAnswer()
    {
        QTemporaryDir inbox;
        QVERIFY(inbox.isValid());
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(testsupport::aiosmtpdServerScript(),
                              {"--mode", "plain", "--folder", inbox.path(), "--answer-delay", "2"},
                              &error),
                 qPrintable(error));
        mv::MailSettings settings;
        settings.UserName = QStringLiteral("ann@example.org");
        settings.SMTPServer = QStringLiteral("127.0.0.1");
        settings.SMTPPort = server.port();
        mv::SmtpTransport transport;
        QVERIFY(mv::configureTransport(transport, settings));
        QByteArray text = "Subject: late answer\r\n\r\n";
        for (int line = 0; line < 60; ++line)
            text += QByteArray(70, 'x') + "\r\n";
        mv::SmtpMessage message;
        message.sender = settings.UserName;
        message.recipients = QStringList{QStringLiteral("bob@example.net")};
        message.size = message.wireSize = text.size();
        message.write = [&text](const mv::SmtpChunkSink& sink) -> mv::Status {
            return sink(text.constData(), text.size()) ? mv::Status() : mv::Status(mv::Failure{});
        };

        const QString waiting = QStringLiteral("Waiting for the server to confirm the message...");
        Watcher watcher;
        bool clicked = false;
        bool enabledWhileWaiting = false;
        bool waitingSeen = false;
        watcher.act = [&](SendProgressDialog* shown) {
            auto* cancel = shown->findChild<QPushButton*>(QStringLiteral("bCancel"));
            if (watcher.texts.last() == waiting) {
                waitingSeen = true;
                enabledWhileWaiting = enabledWhileWaiting || cancel->isEnabled();
                QTest::mouseClick(cancel, Qt::LeftButton); // a second Cancel does nothing
            }
            if (clicked || watcher.barMaximum <= 0 || watcher.barValue < watcher.barMaximum)
                return;
            clicked = true;
            QTest::mouseClick(cancel, Qt::LeftButton);
        };
        SendProgressDialog window;
        const Status result = window.run([&](DeliveryObserver& observer) {
            return mv::deliverMessage(transport, message, observer);
        });
        server.stop();
        QVERIFY2(clicked, qPrintable(result.failure().details().join(u'|')));
        QVERIFY2(waitingSeen, qPrintable(watcher.texts.join(u'|')));
        QVERIFY(!enabledWhileWaiting);
        QVERIFY2(result.ok(), qPrintable(result.failure().details().join(u'|')));
        QVERIFY(!result.cancelled());
        QVERIFY(QFile::exists(QDir(inbox.path()).filePath(QStringLiteral("message-1.eml"))));
    }
};

QTEST_MAIN(TestSendProgressDialog)
#include "tst_SendProgressDialog.moc"
