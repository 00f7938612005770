/*
 * Drives a screenshot session against a fake composer and checks what it opened, captured and
 * reported. The session is built with a target folder, a function returning the composer, and
 * object names to trigger. The test then runs the composer modally and lets the session drive it.
 * FakeComposer appends each modal window's name to a list the test owns, so the order of openings
 * can be compared. A second case points the session at a folder that does not exist and expects
 * one error naming the picture.
 */
#include "host/app/ScreenshotSession.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Plays a plug-in's part: a splash, then a modal composer whose first activation runs a modal
// dialog, with an About command and a settings button that open more modal windows.
class FakeComposer : public QDialog
{
  public:
    // Holds the log by reference, so the list must outlive the composer; the test declares it
    // first for that reason.
    explicit FakeComposer(QStringList& log) : m_log(log)
    {
        setObjectName("FakeComposer");
        resize(300, 200);
        setAutoFillBackground(true);
        paint(Qt::red);
        auto* layout = new QVBoxLayout(this);
        auto* settings = new QPushButton("Settings", this);
        settings->setObjectName("bSettings");
        layout->addWidget(settings);
        // The message box opens only after FakeSettings closes, which puts FakeSettings before
        // QMessageBox in the log.
        connect(settings, &QPushButton::clicked, this, [this] {
            openModal("FakeSettings");
            QMessageBox box(QMessageBox::Warning, "Check", "Nested message", QMessageBox::Ok, this);
            m_log.append("QMessageBox");
            box.exec();
        });
        auto* about = new QAction("About", this);
        about->setObjectName("AboutMailvane1");
        addAction(about);
        // The About box reuses the splash's name, as a splash that doubles as About box does.
        connect(about, &QAction::triggered, this, [this] { openModal("FakeSplash"); });
    }

    // Public so the test can name, frame and size it and show it before the composer runs.
    QWidget splash;

  protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        // Later show events return here, so FakeResize runs only once and appears in the log only
        // once.
        if (m_activated)
            return;
        m_activated = true;
        // Deferred to the event loop so the modal dialog does not run inside showEvent; green is
        // set only after FakeResize closes, which the pixel check relies on.
        QTimer::singleShot(0, this, [this] {
            splash.close();
            openModal("FakeResize");
            paint(Qt::green); // the first activation is over
        });
    }

  private:
    void paint(const QColor& colour)
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
    }
    void openModal(const QString& name)
    {
        QDialog dialog(this);
        dialog.setObjectName(name);
        new QLabel(name, &dialog);
        m_log.append(name);
        dialog.exec();
    }

    QStringList& m_log;
    bool m_activated = false;
};

} // namespace

class TestScreenshotSession : public QObject
{
    Q_OBJECT
  private slots:
    void capturesEveryWindowAndDrivesTheComposer()
    {
        QTemporaryDir dir;
        QStringList opened;
        FakeComposer composer(opened);
        composer.splash.setObjectName("FakeSplash");
        composer.splash.setWindowFlag(Qt::FramelessWindowHint);
        composer.splash.resize(250, 100);

        // missingCommand matches no object, yet errors() stays empty, so an absent name is not
        // reported. The About box reuses FakeSplash, so its picture is saved as FakeSplash-2.png.
        mv::ScreenshotSession session(dir.path(), [&] { return &composer; },
                                      {"AboutMailvane1", "missingCommand", "bSettings"});
        // Watchdog: closing every top-level window makes exec return before the test fails.
        QTimer::singleShot(20000, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                w->close();
            QFAIL("the session did not close the windows");
        });
        composer.splash.show();
        composer.exec();

        QCOMPARE(opened, (QStringList{"FakeResize", "FakeSplash", "FakeSettings", "QMessageBox"}));
        QVERIFY(session.errors().isEmpty());
        QStringList files;
        for (const QString& path : session.written())
            files.append(QFileInfo(path).fileName());
        files.sort();
        QCOMPARE(files, (QStringList{"FakeComposer.png", "FakeResize.png", "FakeSettings.png",
                                     "FakeSplash-2.png", "FakeSplash.png", "QMessageBox.png"}));

        // The composer's picture is taken after its first activation, at its full size.
        const QImage shot(dir.filePath("FakeComposer.png"));
        QCOMPARE(shot.size(), QSize(300, 200));
        // A point near the bottom-left corner; green shows the picture was taken after the first
        // activation.
        QCOMPARE(shot.pixelColor(5, 195), QColor(Qt::green));
        QCOMPARE(QImage(dir.filePath("FakeSplash.png")).size(), QSize(250, 100));
    }

    void unwritableFolderIsReported()
    {
        QTemporaryDir dir;
        QDialog dialog;
        dialog.setObjectName("Lonely");
        // No composer and no commands: only the dialog's capture is attempted, and it fails on the
        // missing folder.
        mv::ScreenshotSession session(dir.filePath("missing/deeper"), [] { return nullptr; }, {});
        dialog.exec(); // closed by the session
        QCOMPARE(session.errors().size(), 1);
        QVERIFY(session.errors().first().contains("Lonely.png"));
    }
};

QTEST_MAIN(TestScreenshotSession)
#include "tst_ScreenshotSession.moc"
