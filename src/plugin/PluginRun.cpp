#include "plugin/PluginRun.h"

#include "composer/ComposerWindow.h"
#include "plugin/ApplicationScope.h"
#include "plugin/hostlink/HostApi.h"
#include "plugin/hostlink/HostCallLock.h"
#include "plugin/hostlink/ModalLoop.h"
#include "plugin/splash/SplashWindow.h"

#include <QIcon>
#include <QMessageBox>

#include <memory>
#include <mutex>

namespace mv {

namespace {

void showMessage(const char* text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Mailvane"), QString::fromLatin1(text),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("MessageBox"));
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
bool connectToHost(ComposerWindow& form)
{
    const HostApi& host = hostApi();
    {
        std::lock_guard lock(HostCallLock);
        host.RegisterPlugIn(static_cast<uintptr_t>(form.winId()));
        if (!host.GetIDList(form.IdList.c())) {
            showMessage("Unable to get IDList");
            return false;
        }
    }
    std::lock_guard lock(HostCallLock);
    if (!host.GetSelItemsList(form.SelItemsList.c())) {
        showMessage("Unable to get SelItems");
        return false;
    }
    return true;
}

void runComposer(ComposerWindow& form, void* hostModule)
{
    if (!hostModule) {
        showMessage("Unable to connect to Vistrel");
        return;
    }
    form.IdList.clear();
    form.SelItemsList.clear();
    resolveHostEntryPoints(hostModule);
    if (!hostApi().hasRequiredEntryPoints()) {
        showMessage("Unable to connect to Vistrel");
        return;
    }
    if (!connectToHost(form))
        return;
    form.setPhotoRowCount(form.IdList.count());
    runModal(&form);
}

} // namespace

void runPlugin(void* hostModule, uintptr_t hostWindow)
{
    ApplicationScope application;
    if (!application.Ready())
        return;
    showSplash();
    auto form = std::make_unique<ComposerWindow>();
    form->setWindowIcon(mainIcon());
    form->HostWindow = hostWindow;
    runComposer(*form, hostModule);
    form.reset();
    // Nothing of the host is used between runs; a later run resolves afresh.
    resolveHostEntryPoints(nullptr);
    destroySplashWindow();
}

} // namespace mv
