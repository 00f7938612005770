#include "composer/ComposerWindow.h"
#include "composer/DesktopFont.h"
#include "composer/EdgePanel.h"
#include "widgets/PhotoGrid.h"
#include "widgets/PictureButton.h"
#include "widgets/ToolPicture.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextEdit>

#include <climits>

namespace mv {

namespace {

constexpr int ClientWidth = 727;
constexpr int ClientHeight = 417;
constexpr int WindowFontPixels = 11;
constexpr int ToolBarHeight = 41;
constexpr int FormatBarHeight = 31;
constexpr int LabelPanelWidth = 61;
constexpr int TemplatePanelWidth = 128;
constexpr int PhotoPanelWidth = 93;
constexpr int HeaderLabelHeight = 21;
constexpr int PhotoCellSize = 66;
constexpr int TemplatePreviewSize = 60;
constexpr int StatusPanelWidth = 150;
constexpr int FontListWidth = 145;
constexpr int FontSizeListWidth = 62;
constexpr int DropDownLines = 20;
const QColor kHeaderTextColour(234, 234, 234);

QWidget* namedPanel(QWidget* panel, const char* name)
{
    panel->setObjectName(QLatin1String(name));
    return panel;
}

QBoxLayout* bareLayout(QBoxLayout* layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

void ComposerWindow::setupWindow()
{
    setObjectName(QStringLiteral("fsMainForm"));
    setWindowTitle(QStringLiteral("Mailvane"));
    setFont(DesktopFont(WindowFontPixels));
    setupMenus();
    setupToolBar();
    setupAddressArea();
    setupFormatBar();
    setupSidePanels();
    setupEditor();
    setupStatusBar();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* column = bareLayout(new QVBoxLayout(central));
    column->addWidget(CoolBar1);
    column->addWidget(Panel1);
    column->addWidget(Panel6);
    auto* middle = bareLayout(new QHBoxLayout);
    middle->addWidget(Panel11);
    middle->addWidget(WYSIWYGEditor, 1);
    middle->addWidget(Panel10);
    column->addLayout(middle, 1);
    setCentralWidget(central);
    // The designed size is the client area below the menu bar.
    resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
}

void ComposerWindow::setupMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    SendMailvane1 = file->addAction(QStringLiteral("Send Mail"));
    SendMailvane1->setObjectName(QStringLiteral("SendMailvane1"));
    N1 = file->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Exit1 = file->addAction(QStringLiteral("Exit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));

    QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("View1"));
    mb1 = view->addAction(QStringLiteral("Show Templates"));
    mb1->setObjectName(QStringLiteral("mb1"));
    mb2 = view->addAction(QStringLiteral("Show Images"));
    mb2->setObjectName(QStringLiteral("mb2"));
    for (QAction* check : {mb1, mb2}) {
        check->setCheckable(true);
        check->setChecked(true);
    }

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("Help1"));
    AboutMailvane1 = help->addAction(QStringLiteral("About Mailvane"));
    AboutMailvane1->setObjectName(QStringLiteral("AboutMailvane1"));

    connect(SendMailvane1, &QAction::triggered, this, &ComposerWindow::sendMailvane1Click);
    connect(Exit1, &QAction::triggered, this, &ComposerWindow::exit1Click);
    connect(mb1, &QAction::triggered, this, &ComposerWindow::mb1Click);
    connect(mb2, &QAction::triggered, this, &ComposerWindow::mb2Click);
    connect(AboutMailvane1, &QAction::triggered, this, &ComposerWindow::aboutMailvane1Click);
}

PictureButton* ComposerWindow::addToolButton(QWidget* bar, const char* name, QSize size,
                                             const QStringList& pictures, int pictureSize,
                                             const char* hint)
{
    auto* button = new PictureButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setBM32(ToolPicture(pictures, pictureSize));
    button->setToolTip(QLatin1String(hint));
    bar->layout()->addWidget(button);
    return button;
}

void ComposerWindow::setupToolBar()
{
    CoolBar1 = new EdgePanel(Qt::TopEdge | Qt::BottomEdge, this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setFixedHeight(ToolBarHeight);
    auto* row = bareLayout(new QHBoxLayout(CoolBar1));
    row->setContentsMargins(4, 2, 4, 2);
    const QSize square(36, 36);
    const int picture = 32;
    bSend = addToolButton(CoolBar1, "bSend", QSize(113, 36),
                          {"mail-send", "document-send", "mail-send-symbolic"}, picture, "");
    bSend->setCaptionEx(QStringLiteral("Send Mail"));
    bSend->setShowCaption(true);
    bSettings = addToolButton(CoolBar1, "bSettings", square,
                              {"preferences-system", "emblem-system"}, picture, "Settings");
    bViewTemplates =
        addToolButton(CoolBar1, "bViewTemplates", square,
                      {"x-office-document-template", "text-x-generic-template", "emblem-documents"},
                      picture, "Hide/Show Templates");
    bViewPhotos = addToolButton(CoolBar1, "bViewPhotos", square,
                                {"image-x-generic", "emblem-photos", "camera-photo"}, picture,
                                "Show/Hide photos");
    row->addStretch(1);
    bViewTemplates->setGroupIndex(17);
    bViewPhotos->setGroupIndex(16);
    for (PictureButton* toggle : {bViewTemplates, bViewPhotos}) {
        toggle->setAllowAllUp(true);
        toggle->setChecked(true);
    }
    connect(bSend, &QAbstractButton::clicked, this, [this] { bSendClick(bSend); });
    connect(bSettings, &QAbstractButton::clicked, this, &ComposerWindow::bSettingsClick);
    connect(bViewTemplates, &QAbstractButton::clicked, this, &ComposerWindow::bViewTemplatesClick);
    connect(bViewPhotos, &QAbstractButton::clicked, this, &ComposerWindow::bViewPhotosClick);
}

QLabel* ComposerWindow::addAddressLabel(const char* name, const char* caption)
{
    auto* label = new QLabel(QLatin1String(caption), Panel2);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QComboBox* ComposerWindow::addAddressField(const char* name)
{
    auto* field = new QComboBox(StampPanel);
    field->setObjectName(QLatin1String(name));
    field->setEditable(true);
    // The fields complete from their own history (cbToChange) and keep it themselves.
    field->setCompleter(nullptr);
    field->setInsertPolicy(QComboBox::NoInsert);
    field->setMaxCount(INT_MAX);
    connect(field->lineEdit(), &QLineEdit::textEdited, this,
            [this, field](const QString& text) { cbToChange(field, text); });
    return field;
}

void ComposerWindow::setupAddressArea()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* row = bareLayout(new QHBoxLayout(Panel1));
    // The border keeps the fields off the window's sides; vertically the three fields with their
    // one-pixel gaps fill the area exactly (its height is three field heights plus 4).
    row->setContentsMargins(2, 0, 2, 0);
    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(LabelPanelWidth);
    StampPanel = new QFrame(Panel1);
    StampPanel->setObjectName(QStringLiteral("StampPanel"));
    row->addWidget(Panel2);
    row->addWidget(StampPanel, 1);

    lbTo = addAddressLabel("lbTo", " To:");
    lbCC = addAddressLabel("lbCC", " CC:");
    lbSubject = addAddressLabel("lbSubject", " Subject:");
    cbTo = addAddressField("cbTo");
    cbCC = addAddressField("cbCC");
    cbSubject = addAddressField("cbSubject");
    // As designed, the recipients' list starts with one empty entry.
    cbTo->addItem(QString());
    cbTo->setCurrentIndex(0);
}

void ComposerWindow::setupFormatBar()
{
    Panel6 = new EdgePanel(Qt::TopEdge, this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFixedHeight(FormatBarHeight);
    // The bar is wider than the designed window: it keeps its natural width and is cut off at
    // the window's right edge instead of forcing the window wider or squeezing its buttons.
    Panel6->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* strip = new QWidget(Panel6);
    strip->setObjectName(QStringLiteral("FormatStrip"));
    auto* row = bareLayout(new QHBoxLayout(strip));
    row->setContentsMargins(3, 4, 3, 3);

    struct Button
    {
        PictureButton* ComposerWindow::*member;
        const char* name;
        QStringList pictures;
        const char* hint;
        int width = 24;
    };
    const QSize picture(16, 16);
    const auto addGroup = [&](std::initializer_list<Button> buttons) {
        for (const Button& b : buttons) {
            this->*b.member = addToolButton(strip, b.name, QSize(b.width, 22), b.pictures,
                                            picture.width(), b.hint);
        }
        row->addSpacing(6);
    };

    addGroup({{&ComposerWindow::AMSpeedButton1, "AMSpeedButton1", {"edit-undo"}, "Undo"},
              {&ComposerWindow::AMSpeedButton2, "AMSpeedButton2", {"edit-redo"}, "Redo"}});
    cmbFont = new QFontComboBox(strip);
    cmbFont->setObjectName(QStringLiteral("cmbFont"));
    cmbFont->setFixedWidth(FontListWidth);
    cmbFont->setMaxVisibleItems(DropDownLines);
    cmbFontSize = new QComboBox(strip);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setEditable(true);
    cmbFontSize->setFixedWidth(FontSizeListWidth);
    cmbFontSize->setMaxVisibleItems(DropDownLines);
    for (int size : QFontDatabase::standardSizes())
        cmbFontSize->addItem(QString::number(size));
    // Filled from the text style at the caret once the editor reports it.
    cmbFontSize->setCurrentIndex(-1);
    row->addWidget(cmbFont);
    row->addWidget(cmbFontSize);
    row->addSpacing(6);
    addGroup({{&ComposerWindow::bBold, "bBold", {"format-text-bold"}, "Bold"},
              {&ComposerWindow::bItalic, "bItalic", {"format-text-italic"}, "Italic"},
              {&ComposerWindow::bUnderline, "bUnderline", {"format-text-underline"}, "Underline"}});
    addGroup({{&ComposerWindow::bTextcolor,
               "bTextcolor",
               {"format-text-color", "color-select-symbolic"},
               "Text Color"},
              {&ComposerWindow::bTextBackground,
               "bTextBackground",
               {"format-text-highlight", "preferences-color-symbolic"},
               "Text Background Color"},
              {&ComposerWindow::bBackground,
               "bBackground",
               {"format-fill-color", "applications-graphics"},
               "Paragraph Background Color"},
              {&ComposerWindow::AMSpeedButton4,
               "AMSpeedButton4",
               {"preferences-desktop-wallpaper"},
               "Background"}});
    addGroup({{&ComposerWindow::bLeft, "bLeft", {"format-justify-left"}, "Align Left"},
              {&ComposerWindow::bCenter, "bCenter", {"format-justify-center"}, "Align Center"},
              {&ComposerWindow::bRight, "bRight", {"format-justify-right"}, "Align Right"},
              {&ComposerWindow::bFit, "bFit", {"format-justify-fill"}, "Justify"}});
    addGroup({{&ComposerWindow::bPicture, "bPicture", {"insert-image"}, "Picture", 29},
              {&ComposerWindow::bHyperlink, "bHyperlink", {"insert-link"}, "Hypertext Link"},
              {&ComposerWindow::bLine,
               "bLine",
               {"insert-horizontal-rule", "list-remove"},
               "Horizontal Line"}});
    addGroup({{&ComposerWindow::bBullets,
               "bBullets",
               {"format-list-unordered", "view-list-bullet-symbolic"},
               "Bullets"},
              {&ComposerWindow::bNumbering,
               "bNumbering",
               {"format-list-ordered", "view-list-ordered-symbolic"},
               "Numbering"}});
    addGroup({{&ComposerWindow::bTable,
               "bTable",
               {"insert-table", "x-office-spreadsheet"},
               "Insert Table"},
              {&ComposerWindow::bInsertCol,
               "bInsertCol",
               {"edit-table-insert-column-left", "view-continuous-symbolic"},
               "Insert Column Left"},
              {&ComposerWindow::bInsertRow,
               "bInsertRow",
               {"edit-table-insert-row-above", "list-add"},
               "Insert Row Above"},
              {&ComposerWindow::bDeleteCol,
               "bDeleteCol",
               {"edit-table-delete-column", "edit-delete"},
               "Delete Columns"},
              {&ComposerWindow::bDeleteRow,
               "bDeleteRow",
               {"edit-table-delete-row", "list-remove-all-symbolic"},
               "Delete Rows"},
              {&ComposerWindow::bSplit,
               "bSplit",
               {"edit-table-cell-split", "view-dual-symbolic"},
               "Split Cells"},
              {&ComposerWindow::AMSpeedButton22,
               "AMSpeedButton22",
               {"edit-table-cell-merge", "view-paged-symbolic"},
               "Merge Cells"}});
    strip->setFixedSize(row->sizeHint().width(), FormatBarHeight);
}

QLabel* ComposerWindow::addHeaderLabel(QWidget* panel, const char* name, const char* caption)
{
    auto* label = new QLabel(QLatin1String(caption), panel);
    label->setObjectName(QLatin1String(name));
    label->setFixedHeight(HeaderLabelHeight);
    label->setFont(DesktopFont(WindowFontPixels));
    label->setAutoFillBackground(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Dark));
    colours.setColor(QPalette::WindowText, kHeaderTextColour);
    label->setPalette(colours);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel->layout()->addWidget(label);
    return label;
}

void ComposerWindow::setupSidePanels()
{
    Panel11 = new QFrame(this);
    namedPanel(Panel11, "Panel11");
    Panel11->setFixedWidth(TemplatePanelWidth);
    bareLayout(new QVBoxLayout(Panel11));
    Label1 = addHeaderLabel(Panel11, "Label1", "  Templates");
    LBTemplateList = new QListWidget(Panel11);
    LBTemplateList->setObjectName(QStringLiteral("LBTemplateList"));
    LBTemplateList->setViewMode(QListView::IconMode);
    LBTemplateList->setIconSize(QSize(TemplatePreviewSize, TemplatePreviewSize));
    LBTemplateList->setMovement(QListView::Static);
    LBTemplateList->setResizeMode(QListView::Adjust);
    Panel11->layout()->addWidget(LBTemplateList);

    Panel10 = new QFrame(this);
    namedPanel(Panel10, "Panel10");
    Panel10->setFixedWidth(PhotoPanelWidth);
    bareLayout(new QVBoxLayout(Panel10));
    Label2 = addHeaderLabel(Panel10, "Label2", "  Images");
    PhotosList = new PhotoGrid(Panel10);
    PhotosList->setObjectName(QStringLiteral("PhotosList"));
    PhotosList->setColCount(1);
    PhotosList->setDefaultColWidth(PhotoCellSize);
    PhotosList->setDefaultRowHeight(PhotoCellSize);
    PhotosList->setShowGrid(false);
    PhotosList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PhotosList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Panel10->layout()->addWidget(PhotosList);
}

void ComposerWindow::setupEditor()
{
    WYSIWYGEditor = new QTextEdit(this);
    WYSIWYGEditor->setObjectName(QStringLiteral("WYSIWYGEditor"));
    QPalette colours = WYSIWYGEditor->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    WYSIWYGEditor->setPalette(colours);
    WYSIWYGEditor->document()->setDocumentMargin(0);
}

void ComposerWindow::setupStatusBar()
{
    sbInfo = new QStatusBar(this);
    sbInfo->setObjectName(QStringLiteral("sbInfo"));
    sbInfoPanel0 = new QLabel(sbInfo);
    sbInfoPanel0->setObjectName(QStringLiteral("sbInfoPanel0"));
    sbInfoPanel0->setFixedWidth(StatusPanelWidth);
    sbInfo->addWidget(sbInfoPanel0);
    setStatusBar(sbInfo);
}

int ComposerWindow::addressFieldHeight() const
{
    // A single-line field is its text height plus frame and padding, as on classic desktops
    // (21 pixels for an 11-pixel font); larger fonts make taller fields.
    return QFontMetrics(font()).height() + 8;
}

void ComposerWindow::formResize()
{
    if (!Panel1)
        return;
    Panel1->setFixedHeight(cbCC->height() + cbTo->height() + cbSubject->height() + 4);
}

void ComposerWindow::panel1Resize()
{
    if (!StampPanel)
        return;
    const int width = StampPanel->width() - 2;
    const int height = addressFieldHeight();
    cbTo->setGeometry(1, 1, width, height);
    cbCC->setGeometry(1, cbTo->y() + cbTo->height() + 1, width, height);
    cbSubject->setGeometry(1, cbCC->y() + cbCC->height() + 1, width, height);
    const std::pair<QLabel*, QComboBox*> rows[] = {
        {lbTo, cbTo}, {lbCC, cbCC}, {lbSubject, cbSubject}};
    for (const auto& [label, field] : rows)
        label->setGeometry(3, field->y(), Panel2->width(), field->height());
}

} // namespace mv
