#include "composer/ComboEntries.h"
#include "composer/ComposerWindow.h"
#include "composer/DesktopFont.h"
#include "composer/EdgePanel.h"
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
    const QString name = label->text().trimmed().remove(QLatin1Char(':'));
    field->setAccessibleName(name);
    field->lineEdit()->setAccessibleName(name);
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
    m_formatBar = new FormatBar(this);
    setupSidePanels();
    setupEditor();
    setupStatusBar();
    setupViewToggles();
    createParts(std::move(editorActions));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* column = bareLayout(new QVBoxLayout(central));
    column->addWidget(m_toolBar);
    column->addWidget(m_addressArea);
    column->addWidget(m_formatBar);
    auto* middle = bareLayout(new QHBoxLayout);
    middle->addWidget(m_templatePanel);
    middle->addWidget(m_editor, 1);
    middle->addWidget(m_photoPanel);
    column->addLayout(middle, 1);
    setCentralWidget(central);
    // The designed size is the client area below the menu bar.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

PictureButton* ComposerWindow::addToolButton(const char* name, QSize size,
                                             const QStringList& pictures, const char* hint)
{
    auto* button = new PictureButton(m_toolBar);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setBM32(toolPicture(pictures, kToolPictureSize));
    button->setToolTip(QLatin1String(hint));
    m_toolBar->layout()->addWidget(button);
    return button;
}

void ComposerWindow::setupToolBar()
{
    m_toolBar = new EdgePanel(Qt::TopEdge | Qt::BottomEdge, this);
    m_toolBar->setObjectName(QStringLiteral("CoolBar1"));
    m_toolBar->setFixedHeight(kToolBarHeight);
    auto* row = bareLayout(new QHBoxLayout(m_toolBar));
    row->setContentsMargins(4, 2, 4, 2);
    m_sendButton = addToolButton("bSend", kSendButtonSize,
                                 {"mail-send", "document-send", "mail-send-symbolic"}, "");
    m_sendButton->setCaptionEx(QStringLiteral("Send Mail"));
    m_sendButton->setShowCaption(true);
    m_settingsButton = addToolButton("bSettings", kToolButtonSize,
                                     {"preferences-system", "emblem-system"}, "Settings");
    m_templatesToggle =
        addToolButton("bViewTemplates", kToolButtonSize,
                      {"x-office-document-template", "text-x-generic-template", "emblem-documents"},
                      "Hide/Show Templates");
    m_photosToggle =
        addToolButton("bViewPhotos", kToolButtonSize,
                      {"image-x-generic", "emblem-photos", "camera-photo"}, "Show/Hide photos");
    row->addStretch(1);
    m_templatesToggle->setGroupIndex(17);
    m_photosToggle->setGroupIndex(16);
}

QLabel* ComposerWindow::addAddressLabel(const char* name, const char* caption)
{
    auto* label = new QLabel(QLatin1String(caption), m_addressLabels);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QComboBox* ComposerWindow::addAddressField(const char* name)
{
    auto* field = new QComboBox(m_addressFields);
    field->setObjectName(QLatin1String(name));
    field->setEditable(true);
    // The fields complete from their own history (AddressFields) and keep it themselves.
    field->setInsertPolicy(QComboBox::NoInsert);
    field->setMaxCount(INT_MAX);
    return field;
}

void ComposerWindow::setupAddressArea()
{
    m_addressArea = new QFrame(this);
    m_addressArea->setObjectName(QStringLiteral("Panel1"));
    auto* row = bareLayout(new QHBoxLayout(m_addressArea));
    // The border keeps the fields off the window's sides; vertically the three fields with their
    // one-pixel gaps fill the area exactly (its height is three field heights plus 4).
    row->setContentsMargins(2, 0, 2, 0);
    m_addressLabels = new QFrame(m_addressArea);
    m_addressLabels->setObjectName(QStringLiteral("Panel2"));
    m_addressLabels->setFixedWidth(kLabelColumnWidth);
    m_addressFields = new QFrame(m_addressArea);
    m_addressFields->setObjectName(QStringLiteral("StampPanel"));
    row->addWidget(m_addressLabels);
    row->addWidget(m_addressFields, 1);

    m_toLabel = addAddressLabel("lbTo", " To:");
    m_ccLabel = addAddressLabel("lbCC", " CC:");
    m_subjectLabel = addAddressLabel("lbSubject", " Subject:");
    m_toField = addAddressField("cbTo");
    m_ccField = addAddressField("cbCC");
    m_subjectField = addAddressField("cbSubject");
    nameAfterLabel(m_toField, m_toLabel);
    nameAfterLabel(m_ccField, m_ccLabel);
    nameAfterLabel(m_subjectField, m_subjectLabel);
    // As designed, the recipients' list starts with one empty entry.
    m_toField->addItem(QString());
    nameEmptyEntries(*m_toField);
    m_toField->setCurrentIndex(0);
}

QLabel* ComposerWindow::addHeaderLabel(QWidget* panel, const char* name, const char* caption)
{
    auto* label = new QLabel(QLatin1String(caption), panel);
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

void ComposerWindow::setupSidePanels()
{
    m_templatePanel = new QFrame(this);
    m_templatePanel->setObjectName(QStringLiteral("Panel11"));
    m_templatePanel->setFixedWidth(kTemplatePanelWidth);
    bareLayout(new QVBoxLayout(m_templatePanel));
    addHeaderLabel(m_templatePanel, "Label1", "  Templates");
    m_templateList = new QListWidget(m_templatePanel);
    m_templateList->setObjectName(QStringLiteral("LBTemplateList"));
    m_templateList->setAccessibleName(tr("Templates"));
    m_templateList->setViewMode(QListView::IconMode);
    m_templateList->setIconSize(QSize(kTemplatePreviewSize, kTemplatePreviewSize));
    m_templateList->setMovement(QListView::Static);
    m_templateList->setResizeMode(QListView::Adjust);
    m_templatePanel->layout()->addWidget(m_templateList);

    m_photoPanel = new QFrame(this);
    m_photoPanel->setObjectName(QStringLiteral("Panel10"));
    m_photoPanel->setFixedWidth(kPhotoPanelWidth);
    bareLayout(new QVBoxLayout(m_photoPanel));
    addHeaderLabel(m_photoPanel, "Label2", "  Images");
    m_photoStrip = new PhotoGrid(m_photoPanel);
    m_photoStrip->setObjectName(QStringLiteral("PhotosList"));
    m_photoStrip->setAccessibleName(tr("Images"));
    m_photoStrip->setColCount(1);
    m_photoStrip->setDefaultColWidth(kPhotoCellSize);
    m_photoStrip->setDefaultRowHeight(kPhotoCellSize);
    m_photoStrip->setShowGrid(false);
    m_photoStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_photoStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_photoPanel->layout()->addWidget(m_photoStrip);
}

void ComposerWindow::setupEditor()
{
    m_editor = new MessageEditor(this);
    m_editor->setAccessibleName(tr("Message"));
    QPalette colours = m_editor->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    m_editor->setPalette(colours);
    m_editor->document()->setDocumentMargin(0);
}

void ComposerWindow::setupStatusBar()
{
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("sbInfo"));
    m_messageSizeLabel = new QLabel(m_statusBar);
    m_messageSizeLabel->setObjectName(QStringLiteral("sbInfoPanel0"));
    // The panel's designed width, or more where the desktop's font is wider than the one it
    // was designed for: the size is never cut off.
    // Beside a limit of a gibibyte, as wide as it gets.
    const QString widest = messageSizeText(qint64(730) * 1024 * 1024, 1024 * 1024 * 1024 - 1);
    const int textWidth = m_messageSizeLabel->fontMetrics().horizontalAdvance(widest) +
                          2 * m_messageSizeLabel->margin() + 4;
    m_messageSizeLabel->setFixedWidth(std::max(kStatusPanelWidth, textWidth));
    m_statusBar->addWidget(m_messageSizeLabel);
    setStatusBar(m_statusBar);
}

int ComposerWindow::addressFieldHeight() const
{
    // A single-line field is its text height plus frame and padding, as on classic desktops
    // (21 pixels for an 11-pixel font); larger fonts make taller fields.
    return QFontMetrics(font()).height() + 8;
}

// The address area is as high as its three fields plus 4, whatever the font.
void ComposerWindow::fitAddressAreaToFields()
{
    if (!m_addressArea)
        return;
    m_addressArea->setFixedHeight(m_ccField->height() + m_toField->height() +
                                  m_subjectField->height() + 4);
}

void ComposerWindow::layOutAddressFields()
{
    if (!m_addressFields)
        return;
    const int width = m_addressFields->width() - 2;
    const int height = addressFieldHeight();
    m_toField->setGeometry(1, 1, width, height);
    m_ccField->setGeometry(1, m_toField->y() + m_toField->height() + 1, width, height);
    m_subjectField->setGeometry(1, m_ccField->y() + m_ccField->height() + 1, width, height);
    const std::pair<QLabel*, QComboBox*> rows[] = {
        {m_toLabel, m_toField}, {m_ccLabel, m_ccField}, {m_subjectLabel, m_subjectField}};
    for (const auto& [label, field] : rows)
        label->setGeometry(3, field->y(), m_addressLabels->width(), field->height());
}

} // namespace mv
