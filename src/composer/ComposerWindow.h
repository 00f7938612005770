#pragma once

#include "plugin/hostlink/GuardedEvents.h"
#include "plugin/hostlink/HostItemList.h"
#include "settings/MailSettings.h"
#include "settings/PluginSettings.h"

#include <QMainWindow>
#include <QStringList>

#include <cstdint>
#include <memory>

class QAction;
class QComboBox;
class QDialog;
class QFontComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QStatusBar;
class QTextEdit;

namespace mv {

class EdgePanel;
class PhotoGrid;
class PictureButton;

// The composer: the modal window in which the user writes one HTML e-mail around the host's
// photos. One instance lives for one run of the plug-in; its creation steps run in the
// constructor and its destruction steps in the destructor, whether or not it was ever shown.
//
// Every component carries its name as object name. Closing (Escape from any control, "Exit", the
// close box) only hides the window; the owner destroys it.
class ComposerWindow : public GuardedEvents<QMainWindow>
{
    Q_OBJECT

  public:
    explicit ComposerWindow(QWidget* parent = nullptr);
    ~ComposerWindow() override;

    uintptr_t HostWindow = 0;  // receives forwarded minimising
    HostItemList IdList;       // every item the host offers, in strip order
    HostItemList SelItemsList; // the items selected in the host

    // The photo strip gets one row per host item.
    void setPhotoRowCount(int count);

    const QString& workingFolder() const { return Folders.WorkingFolder; }
    const QString& userDataFolder() const { return Folders.UserDataFolder; }
    const QString& settingsFolder() const { return Folders.SettingsFolder; }
    const QString& moduleFolder() const { return Folders.ModuleFolder; }

    // Editor margins of 5 pixels and no background picture; used when a template is applied.
    void resetEditorPage();

  protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // Lifecycle.
    void formCreate();
    void formDestroy();
    void formActivate();
    void formResize();
    void panel1Resize();
    bool formKeyDown(int key);
    void forwardMinimize();
    void clearRunLists();

    // Layout, one routine per area.
    void setupWindow();
    void setupMenus();
    void setupToolBar();
    void setupAddressArea();
    void setupFormatBar();
    void setupSidePanels();
    void setupEditor();
    void setupStatusBar();
    PictureButton* addToolButton(QWidget* bar, const char* name, QSize size,
                                 const QStringList& pictures, int pictureSize, const char* hint);
    QComboBox* addAddressField(const char* name);
    QLabel* addAddressLabel(const char* name, const char* caption);
    QLabel* addHeaderLabel(QWidget* panel, const char* name, const char* caption);
    int addressFieldHeight() const;

    // Commands.
    void bViewPhotosClick();
    void bViewTemplatesClick();
    void mb1Click();
    void mb2Click();
    void exit1Click();
    void sendMailvane1Click();
    void aboutMailvane1Click();

    // Address and subject fields.
    void loadHistory();
    void saveHistory();
    void rememberFieldText(QComboBox* field);
    bool cbToKeyDown(QComboBox* field, int key);
    void cbToChange(QComboBox* field, const QString& text);
    void cbToExit(QComboBox* field);
    QComboBox* addressFieldOf(QObject* watched) const;

    // Steps that belong to the photo strip, the resize dialog and the size estimate.
    void createThumbnailCache();
    void freeThumbnailCache();
    void prepareSelectedPhotosResize();
    void runResizeDialog();
    void freeResizeDialog();
    void recalculateMessageSize();
    // Steps that belong to the template catalogue.
    void buildTemplateCatalogue();
    void freeTemplateListBitmaps();
    void deactivateXmlDocument();
    void freeTemplateItems();
    // Steps that belong to the editor's actions and font controls.
    void bindColourActions();
    void wysiwygEditorCurTextStyleChanged();
    void freeActionModule();
    // Steps that belong to sending and the mail settings.
    void bSendClick(QObject* sender);
    void bSettingsClick();
    void freeServerList();

  public:
    // Components.
    QAction* SendMailvane1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* mb1 = nullptr;
    QAction* mb2 = nullptr;
    QAction* AboutMailvane1 = nullptr;

    EdgePanel* CoolBar1 = nullptr;
    PictureButton* bSend = nullptr;
    PictureButton* bSettings = nullptr;
    PictureButton* bViewTemplates = nullptr;
    PictureButton* bViewPhotos = nullptr;

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* StampPanel = nullptr;
    QLabel* lbTo = nullptr;
    QLabel* lbCC = nullptr;
    QLabel* lbSubject = nullptr;
    QComboBox* cbTo = nullptr;
    QComboBox* cbCC = nullptr;
    QComboBox* cbSubject = nullptr;

    EdgePanel* Panel6 = nullptr;
    PictureButton* AMSpeedButton1 = nullptr; // undo
    PictureButton* AMSpeedButton2 = nullptr; // redo
    QFontComboBox* cmbFont = nullptr;
    QComboBox* cmbFontSize = nullptr;
    PictureButton* bBold = nullptr;
    PictureButton* bItalic = nullptr;
    PictureButton* bUnderline = nullptr;
    PictureButton* bTextcolor = nullptr;
    PictureButton* bTextBackground = nullptr;
    PictureButton* bBackground = nullptr;    // paragraph background colour
    PictureButton* AMSpeedButton4 = nullptr; // page background
    PictureButton* bLeft = nullptr;
    PictureButton* bCenter = nullptr;
    PictureButton* bRight = nullptr;
    PictureButton* bFit = nullptr;
    PictureButton* bPicture = nullptr;
    PictureButton* bHyperlink = nullptr;
    PictureButton* bLine = nullptr;
    PictureButton* bBullets = nullptr;
    PictureButton* bNumbering = nullptr;
    PictureButton* bTable = nullptr;
    PictureButton* bInsertCol = nullptr;
    PictureButton* bInsertRow = nullptr;
    PictureButton* bDeleteCol = nullptr;
    PictureButton* bDeleteRow = nullptr;
    PictureButton* bSplit = nullptr;
    PictureButton* AMSpeedButton22 = nullptr; // merge cells

    QFrame* Panel11 = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* LBTemplateList = nullptr;
    QFrame* Panel10 = nullptr;
    QLabel* Label2 = nullptr;
    PhotoGrid* PhotosList = nullptr;

    QTextEdit* WYSIWYGEditor = nullptr;
    QStatusBar* sbInfo = nullptr;
    QLabel* sbInfoPanel0 = nullptr; // the status bar's one panel: the message size

  private:
    // State of one run.
    std::unique_ptr<SettingsManager> AMSettingsManager;
    PluginFolders Folders;
    mv::MailSettings MailSettings;
    QStringList TemplateFiles;
    QStringList PlacedFiles;
    QStringList TemplateSource;
    QList<int> PlacedItemIds;
    QDialog* ResizeDialog = nullptr;
    bool FirstActivationPending = true;
    bool CompletionUpdating = false;
    bool CompletionSuppressed = false;
    bool Minimized = false;
};

} // namespace mv
