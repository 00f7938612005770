#include "composer/ComposerWindow.h"

#include "plugin/splash/SplashWindow.h"
#include "widgets/PhotoGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace mv {

namespace {

// An address inside this library, and so inside the plug-in module it is linked into.
void moduleAnchor() {}

} // namespace

ComposerWindow::ComposerWindow(QWidget* parent) : GuardedEvents<QMainWindow>(parent)
{
    setupWindow();
    // An error in the creation steps is reported like any handler's, and the window still
    // exists, so the run goes on and the destruction steps run too.
    try {
        formCreate();
    } catch (...) {
        reportException(this, std::current_exception());
    }
    // Key preview: the window sees keys before whichever control has the focus.
    qApp->installEventFilter(this);
}

ComposerWindow::~ComposerWindow()
{
    qApp->removeEventFilter(this);
    try {
        formDestroy();
    } catch (...) {
        reportException(this, std::current_exception());
    }
}

void ComposerWindow::formCreate()
{
    CompletionUpdating = false;
    clearRunLists();
    FirstActivationPending = true;
    createThumbnailCache();
    AMSettingsManager = createPluginSettingsManager();
    openPluginStore(*AMSettingsManager);
    buildFolderPaths(*AMSettingsManager, Folders);
    loadHistory();
    createSettingsFolder(*AMSettingsManager, Folders);
    createWorkingFolder(Folders);
    clearWorkingFolder(Folders);
    setModuleFolder(Folders, reinterpret_cast<const void*>(&moduleAnchor));
    bindColourActions();
    wysiwygEditorCurTextStyleChanged();
    readMailSettings(*AMSettingsManager, MailSettings);
    buildTemplateCatalogue();
    panel1Resize();
}

// The clean-up steps run even when saving the history fails; that error is raised afterwards, so
// that a full disk does not leave the user's photos behind in the working folder.
void ComposerWindow::formDestroy()
{
    std::exception_ptr historyError;
    try {
        saveHistory();
    } catch (...) {
        historyError = std::current_exception();
    }
    freeTemplateListBitmaps();
    freeThumbnailCache();
    deactivateXmlDocument();
    freeServerList();
    freeActionModule();
    // After a failed creation the folder may be unknown; never clear a folder relative to the
    // current directory.
    if (!Folders.WorkingFolder.isEmpty())
        removeWorkingFolder(Folders);
    freeTemplateItems();
    clearRunLists();
    if (historyError)
        std::rethrow_exception(historyError);
}

void ComposerWindow::clearRunLists()
{
    TemplateFiles.clear();
    PlacedFiles.clear();
    TemplateSource.clear();
    PlacedItemIds.clear();
}

void ComposerWindow::formActivate()
{
    if (!FirstActivationPending)
        return;
    FirstActivationPending = false;
    prepareSelectedPhotosResize();
    destroySplashWindow();
    runResizeDialog();
    recalculateMessageSize();
    freeResizeDialog();
}

void ComposerWindow::setPhotoRowCount(int count)
{
    PhotosList->setRowCount(count);
}

bool ComposerWindow::event(QEvent* e)
{
    const bool result = GuardedEvents<QMainWindow>::event(e);
    if (e->type() == QEvent::WindowActivate && FirstActivationPending) {
        try {
            formActivate();
        } catch (...) {
            reportException(this, std::current_exception());
        }
    }
    return result;
}

void ComposerWindow::changeEvent(QEvent* e)
{
    GuardedEvents<QMainWindow>::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        formResize();
        panel1Resize();
    } else if (e->type() == QEvent::WindowStateChange) {
        const bool minimized = isMinimized();
        if (minimized && !Minimized)
            forwardMinimize();
        Minimized = minimized;
    }
}

void ComposerWindow::resizeEvent(QResizeEvent* e)
{
    GuardedEvents<QMainWindow>::resizeEvent(e);
    formResize();
}

bool ComposerWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (formKeyDown(key->key()))
                return true;
            if (QComboBox* field = addressFieldOf(watched))
                return cbToKeyDown(field, key->key());
        }
    } else if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Opening the drop-down list or switching to another window does not leave the field.
        const bool leaves = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
        if (QComboBox* field = addressFieldOf(watched); field && leaves)
            cbToExit(field);
    } else if (e->type() == QEvent::Resize && watched == StampPanel) {
        panel1Resize();
    }
    return GuardedEvents<QMainWindow>::eventFilter(watched, e);
}

} // namespace mv
