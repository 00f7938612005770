/*
 * Keeps at most one splash form in a module-wide QPointer. buildSplashWindow loads the picture
 * resource into a frameless, fixed-size SplashForm centred on the primary screen.
 * destroySplashWindow hides it and defers its deletion. showAboutBox builds the same form, makes
 * it close on Escape or a mouse press, runs it modally and then destroys it. mainIcon gathers the
 * application icon from PNG resources at fixed sizes.
 */
#include "widgets/SplashWindow.h"

#include "hostlink/GuardedEvents.h"
#include "hostlink/ModalLoop.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace mv {

namespace {

const char* const kSplashResource = ":/mailvane/SPLASH";

class SplashForm : public GuardedEvents<QWidget>
{
  public:
    explicit SplashForm(const QPixmap& picture)
        : GuardedEvents<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("SplashWindow"));
        // Closing only hides the form; destroySplashWindow is what deletes it.
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("SplashImage"));
        image->setPixmap(picture);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(image);
        // The window is exactly the picture's size, since the layout has no margins.
        setFixedSize(picture.size());
    }

    // The About box closes on Escape and on any click.
    void setClosesOnInput(bool closes) { m_closesOnInput = closes; }

  protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (m_closesOnInput && e->key() == Qt::Key_Escape)
            close();
        else
            QWidget::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (m_closesOnInput)
            close();
        else
            QWidget::mousePressEvent(e);
    }

  private:
    bool m_closesOnInput = false;
};

// The QPointer turns null if the form is deleted by other means, so splashWindow cannot return a
// dangling pointer.
QPointer<SplashForm> splash;

void centreOnScreen(QWidget* window)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Uses the whole screen, taskbars included. Example: a 1920 x 1080 screen at 0, 0 and a 500 x
    // 301 window give 960 - 250 = 710 and 540 - 150 = 390.
    const QRect area = screen->geometry();
    // Halves rounded towards zero, as integer division does.
    window->move(area.x() + area.width() / 2 - window->width() / 2,
                 area.y() + area.height() / 2 - window->height() / 2);
}

} // namespace

QWidget* buildSplashWindow()
{
    // The old form goes first, so at most one exists.
    destroySplashWindow();
    QPixmap picture(QString::fromLatin1(kSplashResource), "GIF");
    if (picture.isNull())
        return nullptr;
    splash = new SplashForm(picture);
    centreOnScreen(splash);
    return splash;
}

QWidget* splashWindow()
{
    return splash;
}

void destroySplashWindow()
{
    if (!splash)
        return;
    // Called from the composer's activation: Qt is still delivering that activation to every
    // top-level window, the splash included, so it may only go away once that is done.
    SplashForm* window = splash;
    // Cleared before hiding so that splashWindow() reports none at once.
    splash = nullptr;
    window->hide();
    window->deleteLater();
}

void showAboutBox()
{
    if (!buildSplashWindow())
        return;
    // splash still points at the form just built.
    splash->setClosesOnInput(true);
    runModal(splash);
    destroySplashWindow();
}

QIcon mainIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/mailvane/MAINICON/mainicon-%1.png").arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace mv
