#include "plugin/PluginRun.h"

#include "composer/ComposerWindow.h"
#include "hostlink/HostApi.h"
#include "hostlink/HostCallLock.h"
#include "hostlink/ModalLoop.h"
#include "plugin/ApplicationScope.h"
#include "widgets/SplashWindow.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>

#include <mutex>

namespace mv {

namespace {

void showMessage(const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon)
{
    QMessageBox box(icon, QStringLiteral("Mailvane"), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("MessageBox"));
    // Messages quote paths from the settings and the system.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void showSplash()
{
    QWidget* splash = buildSplashWindow();
    if (!splash)
        return;
    splash->setWindowFlag(Qt::WindowStaysOnTopHint);
    splash->show();
    splash->repaint();
}

// Registers the composer and fetches the host's lists; false when the host refused.
bool connectToHost(ComposerWindow& composer)
{
    const HostApi& host = hostApi();
    {
        std::lock_guard lock(HostCallLock);
        host.RegisterPlugIn(static_cast<uintptr_t>(composer.winId()));
        if (!host.GetIDList(composer.hostItems().c())) {
            //: IDList is the host's list of photos, named as the host names it.
            showMessage(QCoreApplication::translate("mv::PluginRun", "Unable to get IDList"));
            return false;
        }
    }
    std::lock_guard lock(HostCallLock);
    if (!host.GetSelItemsList(composer.selectedHostItems().c())) {
        //: SelItems is the host's list of selected photos, named as the host names it.
        showMessage(QCoreApplication::translate("mv::PluginRun", "Unable to get SelItems"));
        return false;
    }
    return true;
}

void runComposer(ComposerWindow& composer, void* hostModule)
{
    if (!hostModule) {
        showMessage(QCoreApplication::translate("mv::PluginRun", "Unable to connect to Vistrel"));
        return;
    }
    composer.hostItems().clear();
    composer.selectedHostItems().clear();
    resolveHostEntryPoints(hostModule);
    if (!hostApi().hasRequiredEntryPoints()) {
        showMessage(QCoreApplication::translate("mv::PluginRun", "Unable to connect to Vistrel"));
        return;
    }
    if (!connectToHost(composer))
        return;
    if (!composer.unusableReason().isEmpty()) {
        showMessage(composer.unusableReason(), QMessageBox::Critical);
        return;
    }
    composer.setPhotoRowCount(composer.hostItems().count());
    runModal(&composer);
}

} // namespace

void runPlugin(void* hostModule, uintptr_t hostWindow)
{
    ApplicationScope application;
    if (!application.isReady())
        return;
    showSplash();
    // A host window of this process becomes the composer's parent; should the host delete it
    // with that window, the guard knows.
    // The editor's commands come first: the composer's format bar and menus are bound to them.
    auto editorActions = std::make_unique<EditorActions>();
    QPointer<ComposerWindow> composer = new ComposerWindow(std::move(editorActions));
    composer->setWindowIcon(mainIcon());
    composer->setHostWindow(hostWindow);
    runComposer(*composer, hostModule);
    delete composer;
    // Nothing of the host is used between runs; a later run resolves afresh.
    resolveHostEntryPoints(nullptr);
    destroySplashWindow();
}

} // namespace mv
