#include "host/app/ScreenshotSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QPixmap>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

namespace mv {
namespace {

// Often enough to feel immediate, rarely enough to cost nothing while a window is busy.
constexpr int kTickMs = 20;
const char* const kFileProperty = "mailvaneScreenshotFile";

bool isCapturedKind(const QWidget* widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

} // namespace

ScreenshotSession::ScreenshotSession(const QString& folder, std::function<QWidget*()> mainWindow,
                                     QStringList mainWindowCommands, QObject* parent)
    : QObject(parent), m_folder(folder), m_mainWindow(std::move(mainWindow)),
      m_commands(std::move(mainWindowCommands))
{
    qApp->installEventFilter(this);
    scheduleTick();
}

ScreenshotSession::~ScreenshotSession()
{
    qApp->removeEventFilter(this);
}

bool ScreenshotSession::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isCapturedKind(widget) && !m_pending.contains(widget)) {
            // A first picture now, in case the window is gone before the next tick (a splash
            // window closed by what follows it); the tick takes the finished one.
            capture(widget);
            m_pending.append(widget);
        }
    }
    return QObject::eventFilter(watched, event);
}

// Single-shot timers rather than one repeating timer: a command may open a modal window whose
// nested event loop must still get ticks, and Qt does not re-enter a running timer.
void ScreenshotSession::scheduleTick()
{
    QTimer::singleShot(kTickMs, this, &ScreenshotSession::tick);
}

void ScreenshotSession::tick()
{
    scheduleTick();
    m_pending.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    if (handleNextPendingWindow() || m_commandRunning || !m_mainCaptured || m_finished)
        return;
    QWidget* main = m_mainWindow();
    if (!main || !main->isVisible() || blocked(main))
        return;
    runNextCommand(main);
}

// The newest window that nothing modal covers is captured (and closed, unless it is the main
// window); one window a tick, so that closing one lets its caller run on before the next.
bool ScreenshotSession::handleNextPendingWindow()
{
    QWidget* main = m_mainWindow();
    for (qsizetype i = m_pending.size() - 1; i >= 0; --i) {
        QWidget* window = m_pending[i];
        if (blocked(window))
            continue;
        m_pending.removeAt(i);
        capture(window);
        if (window == main)
            m_mainCaptured = true;
        else
            dismiss(window);
        return true;
    }
    return false;
}

bool ScreenshotSession::blocked(QWidget* window) const
{
    const bool waitsForModal = window->isModal() || window == m_mainWindow();
    QWidget* modal = QApplication::activeModalWidget();
    return waitsForModal && modal && modal != window;
}

void ScreenshotSession::capture(QWidget* window)
{
    if (window->layout())
        window->layout()->activate();
    const QString file = fileNameFor(window);
    const QPixmap picture = window->grab();
    if (picture.isNull() || !picture.save(file, "PNG")) {
        const QString error =
            QCoreApplication::translate("mv::ScreenshotSession", "Cannot write %1").arg(file);
        if (!m_errors.contains(error))
            m_errors.append(error);
        return;
    }
    if (!m_written.contains(file))
        m_written.append(file);
}

void ScreenshotSession::dismiss(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

void ScreenshotSession::runNextCommand(QWidget* main)
{
    if (m_nextCommand >= m_commands.size()) {
        m_finished = true;
        dismiss(main);
        return;
    }
    const QString name = m_commands[m_nextCommand++];
    m_commandRunning = true; // the command may run a modal window's event loop
    if (auto* action = main->findChild<QAction*>(name))
        action->trigger();
    else if (auto* button = main->findChild<QAbstractButton*>(name))
        button->click();
    m_commandRunning = false;
}

// Object names make the file names; a window without one is named after its class. Another
// window with a name already used gets "-2", "-3", ...; the same window keeps its file.
QString ScreenshotSession::fileNameFor(QWidget* window)
{
    const QVariant kept = window->property(kFileProperty);
    if (kept.isValid())
        return kept.toString();
    QString base = window->objectName();
    if (base.isEmpty())
        base = QString::fromLatin1(window->metaObject()->className());
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    QString name = base;
    for (int n = 2; m_usedNames.contains(name); ++n)
        name = QStringLiteral("%1-%2").arg(base).arg(n);
    m_usedNames.insert(name);
    const QString file = m_folder.filePath(name + QStringLiteral(".png"));
    window->setProperty(kFileProperty, file);
    return file;
}

} // namespace mv
