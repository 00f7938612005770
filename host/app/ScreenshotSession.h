#pragma once

#include <QDir>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>

class QWidget;

namespace mv {

// Saves every top-level window that appears while it exists as FOLDER/<object name>.png and
// then closes it, so that a run of the plug-in goes on without anyone at the keyboard.
// The main window (the plug-in's composer) is kept open: it is captured once no other modal
// window is above it (after its first activation), then each of mainWindowCommands is run on it
// by object name (an action is triggered, a button clicked), and what those open is captured
// and closed in turn; finally the main window is closed. Nothing here knows the plug-in's
// dialogs, so new ones are captured without changes.
class ScreenshotSession : public QObject
{
    Q_OBJECT
  public:
    ScreenshotSession(const QString& folder, std::function<QWidget*()> mainWindow,
                      QStringList mainWindowCommands, QObject* parent = nullptr);
    ~ScreenshotSession() override;

    QStringList written() const { return m_written; }
    QStringList errors() const { return m_errors; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void scheduleTick();
    void tick();
    bool handleNextPendingWindow();
    bool blocked(QWidget* window) const;
    void capture(QWidget* window);
    void dismiss(QWidget* window);
    void runNextCommand(QWidget* mainWindow);
    QString fileNameFor(QWidget* window);

    QDir m_folder;
    std::function<QWidget*()> m_mainWindow;
    QStringList m_commands;
    qsizetype m_nextCommand = 0;
    bool m_mainCaptured = false;
    bool m_commandRunning = false;
    bool m_finished = false;
    QList<QPointer<QWidget>> m_pending; // shown, not yet handled; oldest first
    QSet<QString> m_usedNames;
    QStringList m_written;
    QStringList m_errors;
};

} // namespace mv
