#pragma once

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QStatusBar;

namespace mv {

class EdgePanel;
class FormatBar;
class MessageEditor;
class PhotoGrid;
class PictureButton;

// The composer's controls, made by its layout (ComposerWindowLayout.cpp) and its menus
// (ComposerWindowCommands.cpp) and owned by the window as its children. Each carries its designed
// object name, noted beside it: tests, the host's screenshots and accessibility tools find
// controls by it.
struct ComposerControls
{
    EdgePanel* toolBar = nullptr;             // "CoolBar1"
    PictureButton* sendButton = nullptr;      // "bSend"
    PictureButton* settingsButton = nullptr;  // "bSettings"
    PictureButton* templatesToggle = nullptr; // "bViewTemplates"
    PictureButton* photosToggle = nullptr;    // "bViewPhotos"
    QFrame* addressArea = nullptr;            // "Panel1"
    QFrame* addressLabels = nullptr;          // "Panel2"
    QFrame* addressFields = nullptr;          // "StampPanel"
    QLabel* toLabel = nullptr;                // "lbTo"
    QLabel* ccLabel = nullptr;                // "lbCC"
    QLabel* subjectLabel = nullptr;           // "lbSubject"
    QComboBox* toField = nullptr;             // "cbTo"
    QComboBox* ccField = nullptr;             // "cbCC"
    QComboBox* subjectField = nullptr;        // "cbSubject"
    FormatBar* formatBar = nullptr;           // "Panel6"
    QFrame* templatePanel = nullptr;          // "Panel11"
    QListWidget* templateList = nullptr;      // "LBTemplateList"
    QFrame* photoPanel = nullptr;             // "Panel10"
    PhotoGrid* photoStrip = nullptr;          // "PhotosList"
    MessageEditor* editor = nullptr;          // "WYSIWYGEditor"
    QStatusBar* statusBar = nullptr;          // "sbInfo"
    QLabel* messageSizeLabel = nullptr;       // "sbInfoPanel0", the status bar's one panel

    QAction* sendMailAction = nullptr;      // "SendMailvane1", Ctrl+Return
    QAction* settingsAction = nullptr;      // "MailSettings1", as "bSettings"
    QAction* exitAction = nullptr;          // "Exit1"
    QAction* showTemplatesAction = nullptr; // "mb1", also drives "bViewTemplates"
    QAction* showPhotosAction = nullptr;    // "mb2", also drives "bViewPhotos"
    QAction* aboutAction = nullptr;         // "AboutMailvane1"
};

} // namespace mv
