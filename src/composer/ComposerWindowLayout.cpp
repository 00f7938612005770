#include "composer/ComboEntries.h"
#include "composer/ComposerWindow.h"
#include "composer/DesktopFont.h"
#include "composer/EdgePanel.h"
#include "composer/FormatBar.h"
#include "editor/MessageEditor.h"
#include "photos/core/MessageSize.h"
#include "widgets/PhotoGrid.h"
#include "widgets/PictureButton.h"
#include "widgets/ToolPicture.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextEdit>

#include <algorithm>
#include <climits>

namespace mv {

namespace {

constexpr int kClientWidth = 727;
constexpr int kClientHeight = 417;
constexpr int kWindowFontPixels = 11;
constexpr int kToolBarHeight = 41;
constexpr int kToolPictureSize = 32;
constexpr QSize kToolButtonSize(36, 36);
constexpr QSize kSendButtonSize(113, 36);
constexpr int kLabelColumnWidth = 61;
constexpr int kTemplatePanelWidth = 128;
constexpr int kPhotoPanelWidth = 93;
constexpr int kHeaderLabelHeight = 21;
constexpr int kPhotoCellSize = 66;
constexpr int kTemplatePreviewSize = 60;
constexpr int kStatusPanelWidth = 150;
const QColor kHeaderTextColour(234, 234, 234);

QBoxLayout* bareLayout(QBoxLayout* layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// A field is read by its label, and the label's mnemonic (when it has one) reaches the field.
void nameAfterLabel(QComboBox* field, QLabel* label)
{
    label->setBuddy(field);
    // The colon goes first: French puts a no-break space before it.
    const QString name = label->text().remove(QLatin1Char(':')).trimmed();
    field->setAccessibleName(name);
    field->lineEdit()->setAccessibleName(name);
}

PictureButton* addToolButton(EdgePanel* toolBar, const char* name, QSize size,
                             const QStringList& pictures, const QString& hint)
{
    auto* button = new PictureButton(toolBar);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setBM32(toolPicture(pictures, kToolPictureSize));
    button->setToolTip(hint);
    toolBar->layout()->addWidget(button);
    return button;
}

QLabel* addAddressLabel(QFrame* column, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, column);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QComboBox* addAddressField(QFrame* column, const char* name)
{
    auto* field = new QComboBox(column);
    field->setObjectName(QLatin1String(name));
    field->setEditable(true);
    // The fields complete from their own history (AddressFields) and keep it themselves.
    field->setInsertPolicy(QComboBox::NoInsert);
    field->setMaxCount(INT_MAX);
    return field;
}

QLabel* addHeaderLabel(QWidget* panel, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, panel);
    label->setObjectName(QLatin1String(name));
    label->setFixedHeight(kHeaderLabelHeight);
    label->setFont(desktopFont(kWindowFontPixels));
    label->setAutoFillBackground(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Dark));
    colours.setColor(QPalette::WindowText, kHeaderTextColour);
    label->setPalette(colours);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel->layout()->addWidget(label);
    return label;
}

// A single-line field is its text height plus frame and padding, as on classic desktops (21
// pixels for an 11-pixel font); larger fonts make taller fields.
int addressFieldHeight(const QFont& font)
{
    return QFontMetrics(font).height() + 8;
}

} // namespace

void ComposerWindow::setupWindow(std::unique_ptr<EditorActions> editorActions)
{
    setObjectName(QStringLiteral("fsMainForm"));
    setWindowTitle(QStringLiteral("Mailvane"));
    setFont(desktopFont(kWindowFontPixels));
    setupMenus();
    setupToolBar();
    setupAddressArea();
    m_controls.formatBar = new FormatBar(this);
    setupSidePanels();
    setupEditor();
    setupStatusBar();
    setupViewToggles();
    createParts(std::move(editorActions));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* column = bareLayout(new QVBoxLayout(central));
    column->addWidget(m_controls.toolBar);
    column->addWidget(m_controls.addressArea);
    column->addWidget(m_controls.formatBar);
    auto* middle = bareLayout(new QHBoxLayout);
    middle->addWidget(m_controls.templatePanel);
    middle->addWidget(m_controls.editor, 1);
    middle->addWidget(m_controls.photoPanel);
    column->addLayout(middle, 1);
    setCentralWidget(central);
    // The designed size is the client area below the menu bar.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

void ComposerWindow::setupToolBar()
{
    m_controls.toolBar = new EdgePanel(Qt::TopEdge | Qt::BottomEdge, this);
    m_controls.toolBar->setObjectName(QStringLiteral("CoolBar1"));
    m_controls.toolBar->setFixedHeight(kToolBarHeight);
    auto* row = bareLayout(new QHBoxLayout(m_controls.toolBar));
    row->setContentsMargins(4, 2, 4, 2);
    m_controls.sendButton =
        addToolButton(m_controls.toolBar, "bSend", kSendButtonSize,
                      {"mail-send", "document-send", "mail-send-symbolic"}, QString());
    //: Caption of the tool bar's send button, beside its picture; the button is narrow.
    m_controls.sendButton->setCaptionEx(tr("Send Mail"));
    m_controls.sendButton->setShowCaption(true);
    // Wider than designed when the caption needs it (a longer language).
    m_controls.sendButton->setFixedWidth(
        std::max(kSendButtonSize.width(), m_controls.sendButton->sizeHint().width()));
    m_controls.settingsButton =
        addToolButton(m_controls.toolBar, "bSettings", kToolButtonSize,
                      {"preferences-system", "emblem-system"}, tr("Settings"));
    m_controls.templatesToggle =
        addToolButton(m_controls.toolBar, "bViewTemplates", kToolButtonSize,
                      {"x-office-document-template", "text-x-generic-template", "emblem-documents"},
                      tr("Hide/Show Templates"));
    m_controls.photosToggle =
        addToolButton(m_controls.toolBar, "bViewPhotos", kToolButtonSize,
                      {"image-x-generic", "emblem-photos", "camera-photo"}, tr("Show/Hide photos"));
    row->addStretch(1);
    m_controls.templatesToggle->setGroupIndex(17);
    m_controls.photosToggle->setGroupIndex(16);
}

void ComposerWindow::setupAddressArea()
{
    m_controls.addressArea = new QFrame(this);
    m_controls.addressArea->setObjectName(QStringLiteral("Panel1"));
    auto* row = bareLayout(new QHBoxLayout(m_controls.addressArea));
    // The border keeps the fields off the window's sides; vertically the three fields with their
    // one-pixel gaps fill the area exactly (its height is three field heights plus 4).
    row->setContentsMargins(2, 0, 2, 0);
    m_controls.addressLabels = new QFrame(m_controls.addressArea);
    m_controls.addressLabels->setObjectName(QStringLiteral("Panel2"));
    m_controls.addressLabels->setFixedWidth(kLabelColumnWidth);
    m_controls.addressFields = new QFrame(m_controls.addressArea);
    m_controls.addressFields->setObjectName(QStringLiteral("StampPanel"));
    row->addWidget(m_controls.addressLabels);
    row->addWidget(m_controls.addressFields, 1);

    //: Label of the recipients' field; the leading space sets it off the window's edge.
    m_controls.toLabel = addAddressLabel(m_controls.addressLabels, "lbTo", tr(" To:"));
    //: Label of the copy recipients' field (carbon copy); keep the leading space.
    m_controls.ccLabel = addAddressLabel(m_controls.addressLabels, "lbCC", tr(" CC:"));
    //: Label of the subject field; keep the leading space.
    m_controls.subjectLabel =
        addAddressLabel(m_controls.addressLabels, "lbSubject", tr(" Subject:"));
    m_controls.toField = addAddressField(m_controls.addressFields, "cbTo");
    m_controls.ccField = addAddressField(m_controls.addressFields, "cbCC");
    m_controls.subjectField = addAddressField(m_controls.addressFields, "cbSubject");
    nameAfterLabel(m_controls.toField, m_controls.toLabel);
    nameAfterLabel(m_controls.ccField, m_controls.ccLabel);
    nameAfterLabel(m_controls.subjectField, m_controls.subjectLabel);
    // As designed, the recipients' list starts with one empty entry.
    m_controls.toField->addItem(QString());
    nameEmptyEntries(*m_controls.toField);
    m_controls.toField->setCurrentIndex(0);
}

void ComposerWindow::setupSidePanels()
{
    m_controls.templatePanel = new QFrame(this);
    m_controls.templatePanel->setObjectName(QStringLiteral("Panel11"));
    m_controls.templatePanel->setFixedWidth(kTemplatePanelWidth);
    bareLayout(new QVBoxLayout(m_controls.templatePanel));
    //: Heading of the template panel; the two leading spaces indent it.
    addHeaderLabel(m_controls.templatePanel, "Label1", tr("  Templates"));
    m_controls.templateList = new QListWidget(m_controls.templatePanel);
    m_controls.templateList->setObjectName(QStringLiteral("LBTemplateList"));
    m_controls.templateList->setAccessibleName(tr("Templates"));
    m_controls.templateList->setViewMode(QListView::IconMode);
    m_controls.templateList->setIconSize(QSize(kTemplatePreviewSize, kTemplatePreviewSize));
    m_controls.templateList->setMovement(QListView::Static);
    m_controls.templateList->setResizeMode(QListView::Adjust);
    m_controls.templatePanel->layout()->addWidget(m_controls.templateList);

    m_controls.photoPanel = new QFrame(this);
    m_controls.photoPanel->setObjectName(QStringLiteral("Panel10"));
    m_controls.photoPanel->setFixedWidth(kPhotoPanelWidth);
    bareLayout(new QVBoxLayout(m_controls.photoPanel));
    //: Heading of the photo panel; the two leading spaces indent it.
    addHeaderLabel(m_controls.photoPanel, "Label2", tr("  Images"));
    m_controls.photoStrip = new PhotoGrid(m_controls.photoPanel);
    m_controls.photoStrip->setObjectName(QStringLiteral("PhotosList"));
    m_controls.photoStrip->setAccessibleName(tr("Images"));
    m_controls.photoStrip->setColCount(1);
    m_controls.photoStrip->setDefaultColWidth(kPhotoCellSize);
    m_controls.photoStrip->setDefaultRowHeight(kPhotoCellSize);
    m_controls.photoStrip->setShowGrid(false);
    m_controls.photoStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_controls.photoStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_controls.photoPanel->layout()->addWidget(m_controls.photoStrip);
}

void ComposerWindow::setupEditor()
{
    m_controls.editor = new MessageEditor(this);
    m_controls.editor->setAccessibleName(tr("Message"));
    QPalette colours = m_controls.editor->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    m_controls.editor->setPalette(colours);
    m_controls.editor->document()->setDocumentMargin(0);
}

void ComposerWindow::setupStatusBar()
{
    m_controls.statusBar = new QStatusBar(this);
    m_controls.statusBar->setObjectName(QStringLiteral("sbInfo"));
    m_controls.messageSizeLabel = new QLabel(m_controls.statusBar);
    m_controls.messageSizeLabel->setObjectName(QStringLiteral("sbInfoPanel0"));
    // The panel's designed width, or more where the desktop's font is wider than the one it
    // was designed for: the size is never cut off.
    // Beside a limit of a gibibyte, as wide as it gets.
    const QString widest = messageSizeText(qint64(730) * 1024 * 1024, 1024 * 1024 * 1024 - 1);
    const int textWidth = m_controls.messageSizeLabel->fontMetrics().horizontalAdvance(widest) +
                          2 * m_controls.messageSizeLabel->margin() + 4;
    m_controls.messageSizeLabel->setFixedWidth(std::max(kStatusPanelWidth, textWidth));
    m_controls.statusBar->addWidget(m_controls.messageSizeLabel);
    setStatusBar(m_controls.statusBar);
}

// The address area is as high as its three fields plus 4, whatever the font.
void ComposerWindow::fitAddressAreaToFields()
{
    if (!m_controls.addressArea)
        return;
    m_controls.addressArea->setFixedHeight(m_controls.ccField->height() +
                                           m_controls.toField->height() +
                                           m_controls.subjectField->height() + 4);
}

void ComposerWindow::layOutAddressFields()
{
    if (!m_controls.addressFields)
        return;
    const int width = m_controls.addressFields->width() - 2;
    const int height = addressFieldHeight(font());
    m_controls.toField->setGeometry(1, 1, width, height);
    m_controls.ccField->setGeometry(1, m_controls.toField->y() + m_controls.toField->height() + 1,
                                    width, height);
    m_controls.subjectField->setGeometry(
        1, m_controls.ccField->y() + m_controls.ccField->height() + 1, width, height);
    const std::pair<QLabel*, QComboBox*> rows[] = {
        {m_controls.toLabel, m_controls.toField},
        {m_controls.ccLabel, m_controls.ccField},
        {m_controls.subjectLabel, m_controls.subjectField}};
    for (const auto& [label, field] : rows)
        label->setGeometry(3, field->y(), m_controls.addressLabels->width(), field->height());
}

} // namespace mv
