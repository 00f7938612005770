#pragma once

#include <QMainWindow>

class QAction;
class QListView;
class QPushButton;

namespace mv {

class HostSession;
class PluginLibrary;

// The host's main window: the photos of one folder to pick from, and the plug-in's command
// (a button and a menu item captioned as the plug-in asks) that runs it on the selection.
// This window is the host window the plug-in forwards its minimising to.
class GalleryWindow : public QMainWindow
{
    Q_OBJECT
  public:
    GalleryWindow(HostSession& session, PluginLibrary& plugin, const QString& folder);

    void runPlugin();

  private:
    void setupActions();
    void setupMenus();
    QWidget* createCentralArea();
    void updateStatus();

    HostSession& m_session;
    PluginLibrary& m_plugin;
    QString m_folder;
    QAction* m_runAction = nullptr;
    QAction* m_quitAction = nullptr;
    QListView* m_photos = nullptr;
    QPushButton* m_runButton = nullptr;
};

} // namespace mv
