#include "composer/ComposerWindow.h"

#include "plugin/splash/SplashWindow.h"
#include "widgets/PhotoGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace mv {

namespace {

// An address inside this library, and so inside the plug-in module it is linked into.
void ModuleAnchor() {}

} // namespace

ComposerWindow::ComposerWindow(QWidget* parent) : GuardedEvents<QMainWindow>(parent)
{
    setupWindow();
    // An error in the creation steps is reported like any handler's, and the window still
    // exists, so the run goes on and the destruction steps run too.
    try {
        FormCreate();
    } catch (...) {
        ReportException(this, std::current_exception());
    }
    // Key preview: the window sees keys before whichever control has the focus.
    qApp->installEventFilter(this);
}

ComposerWindow::~ComposerWindow()
{
    qApp->removeEventFilter(this);
    try {
        FormDestroy();
    } catch (...) {
        ReportException(this, std::current_exception());
    }
}

void ComposerWindow::FormCreate()
{
    CompletionUpdating = false;
    ClearRunLists();
    FirstActivationPending = true;
    CreateThumbnailCache();
    AMSettingsManager = CreatePluginSettingsManager();
    OpenPluginStore(*AMSettingsManager);
    BuildFolderPaths(*AMSettingsManager, Folders);
    LoadHistory();
    CreateSettingsFolder(*AMSettingsManager, Folders);
    CreateWorkingFolder(Folders);
    ClearWorkingFolder(Folders);
    SetModuleFolder(Folders, reinterpret_cast<const void*>(&ModuleAnchor));
    BindColourActions();
    WYSIWYGEditorCurTextStyleChanged();
    ReadMailSettings(*AMSettingsManager, MailSettings);
    BuildTemplateCatalogue();
    Panel1Resize();
}

// The clean-up steps run even when saving the history fails; that error is raised afterwards, so
// that a full disk does not leave the user's photos behind in the working folder.
void ComposerWindow::FormDestroy()
{
    std::exception_ptr historyError;
    try {
        SaveHistory();
    } catch (...) {
        historyError = std::current_exception();
    }
    FreeTemplateListBitmaps();
    FreeThumbnailCache();
    DeactivateXmlDocument();
    FreeServerList();
    FreeActionModule();
    // After a failed creation the folder may be unknown; never clear a folder relative to the
    // current directory.
    if (!Folders.WorkingFolder.isEmpty())
        RemoveWorkingFolder(Folders);
    FreeTemplateItems();
    ClearRunLists();
    if (historyError)
        std::rethrow_exception(historyError);
}

void ComposerWindow::ClearRunLists()
{
    TemplateFiles.clear();
    PlacedFiles.clear();
    TemplateSource.clear();
    PlacedItemIds.clear();
}

void ComposerWindow::FormActivate()
{
    if (!FirstActivationPending)
        return;
    FirstActivationPending = false;
    PrepareSelectedPhotosResize();
    DestroySplashWindow();
    RunResizeDialog();
    RecalculateMessageSize();
    FreeResizeDialog();
}

void ComposerWindow::SetPhotoRowCount(int count)
{
    PhotosList->setRowCount(count);
}

bool ComposerWindow::event(QEvent* e)
{
    const bool result = GuardedEvents<QMainWindow>::event(e);
    if (e->type() == QEvent::WindowActivate && FirstActivationPending) {
        try {
            FormActivate();
        } catch (...) {
            ReportException(this, std::current_exception());
        }
    }
    return result;
}

void ComposerWindow::changeEvent(QEvent* e)
{
    GuardedEvents<QMainWindow>::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        FormResize();
        Panel1Resize();
    } else if (e->type() == QEvent::WindowStateChange) {
        const bool minimized = isMinimized();
        if (minimized && !Minimized)
            ForwardMinimize();
        Minimized = minimized;
    }
}

void ComposerWindow::resizeEvent(QResizeEvent* e)
{
    GuardedEvents<QMainWindow>::resizeEvent(e);
    FormResize();
}

bool ComposerWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (FormKeyDown(key->key()))
                return true;
            if (QComboBox* field = AddressFieldOf(watched))
                return cbToKeyDown(field, key->key());
        }
    } else if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Opening the drop-down list or switching to another window does not leave the field.
        const bool leaves = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
        if (QComboBox* field = AddressFieldOf(watched); field && leaves)
            cbToExit(field);
    } else if (e->type() == QEvent::Resize && watched == StampPanel) {
        Panel1Resize();
    }
    return GuardedEvents<QMainWindow>::eventFilter(watched, e);
}

} // namespace mv
