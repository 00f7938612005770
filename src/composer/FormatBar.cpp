/*
 * Builds the editor's format bar: a fixed-height panel etched along its top that holds one
 * wrapping row of picture buttons and the two font lists. The buttons come from a table, in its
 * order, and each is stored by its role so callers can fetch it through button(). The font name
 * and size lists are placed straight after Redo's group. When the row wraps onto a second line,
 * the bar grows by that line's height so nothing is clipped.
 */
#include "composer/FormatBar.h"

#include "widgets/OverflowRow.h"
#include "widgets/PictureButton.h"
#include "widgets/ToolPicture.h"

#include <QFontComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mv {

namespace {

// Height of the bar while the row fits on one line; a second line adds to it.
constexpr int kBarHeight = 31;
// Every button has this height; widths come from each table entry.
constexpr int kButtonHeight = 22;
// Pictures are requested at this size in pixels.
constexpr int kPictureSize = 16;
// Spacing added after a button that ends a group, and after the size list.
constexpr int kGroupGap = 6;
constexpr int kFontListWidth = 145;
constexpr int kFontSizeListWidth = 62;
// Both drop-down lists show at most this many entries before scrolling.
constexpr int kDropDownLines = 20;

// One entry of the button table; role also picks the button's slot in the bar's lookup array.
struct ButtonEntry
{
    FormatBar::Button role;
    const char* objectName;
    const char* hint; // QT_TRANSLATE_NOOP, translated when shown
    // Icon theme names, the first one found is used.
    std::array<const char*, 2> pictures;
    // Most buttons are 24 wide; an entry can override this, as the picture button does with 29.
    int width = 24;
    // True adds a group gap after this button.
    bool endsGroup = false;
};

// The bar's buttons in order; a group ends with a gap, and the font lists follow Redo.
// clang-format off
constexpr ButtonEntry kButtons[] = {
    {FormatBar::Button::Undo, "AMSpeedButton1", QT_TRANSLATE_NOOP("mv::FormatBar", "Undo"), {"edit-undo"}},
    {FormatBar::Button::Redo, "AMSpeedButton2", QT_TRANSLATE_NOOP("mv::FormatBar", "Redo"), {"edit-redo"}, 24, true},
    {FormatBar::Button::Bold, "bBold", QT_TRANSLATE_NOOP("mv::FormatBar", "Bold"), {"format-text-bold"}},
    {FormatBar::Button::Italic, "bItalic", QT_TRANSLATE_NOOP("mv::FormatBar", "Italic"), {"format-text-italic"}},
    {FormatBar::Button::Underline, "bUnderline", QT_TRANSLATE_NOOP("mv::FormatBar", "Underline"), {"format-text-underline"}, 24, true},
    {FormatBar::Button::TextColour, "bTextcolor", QT_TRANSLATE_NOOP("mv::FormatBar", "Text Color"), {"format-text-color", "color-select-symbolic"}},
    {FormatBar::Button::TextBackgroundColour, "bTextBackground", QT_TRANSLATE_NOOP("mv::FormatBar", "Text Background Color"), {"format-text-highlight", "preferences-color-symbolic"}},
    {FormatBar::Button::ParagraphBackgroundColour, "bBackground", QT_TRANSLATE_NOOP("mv::FormatBar", "Paragraph Background Color"), {"format-fill-color", "applications-graphics"}},
    {FormatBar::Button::PageBackground, "AMSpeedButton4", QT_TRANSLATE_NOOP("mv::FormatBar", "Background"), {"preferences-desktop-wallpaper"}, 24, true},
    {FormatBar::Button::AlignLeft, "bLeft", QT_TRANSLATE_NOOP("mv::FormatBar", "Align Left"), {"format-justify-left"}},
    {FormatBar::Button::AlignCentre, "bCenter", QT_TRANSLATE_NOOP("mv::FormatBar", "Align Center"), {"format-justify-center"}},
    {FormatBar::Button::AlignRight, "bRight", QT_TRANSLATE_NOOP("mv::FormatBar", "Align Right"), {"format-justify-right"}},
    {FormatBar::Button::Justify, "bFit", QT_TRANSLATE_NOOP("mv::FormatBar", "Justify"), {"format-justify-fill"}, 24, true},
    {FormatBar::Button::InsertPicture, "bPicture", QT_TRANSLATE_NOOP("mv::FormatBar", "Picture"), {"insert-image"}, 29},
    {FormatBar::Button::InsertHyperlink, "bHyperlink", QT_TRANSLATE_NOOP("mv::FormatBar", "Hypertext Link"), {"insert-link"}},
    {FormatBar::Button::InsertHorizontalLine, "bLine", QT_TRANSLATE_NOOP("mv::FormatBar", "Horizontal Line"), {"insert-horizontal-rule", "list-remove"}, 24, true},
    {FormatBar::Button::Bullets, "bBullets", QT_TRANSLATE_NOOP("mv::FormatBar", "Bullets"), {"format-list-unordered", "view-list-bullet-symbolic"}},
    {FormatBar::Button::Numbering, "bNumbering", QT_TRANSLATE_NOOP("mv::FormatBar", "Numbering"), {"format-list-ordered", "view-list-ordered-symbolic"}, 24, true},
    {FormatBar::Button::InsertTable, "bTable", QT_TRANSLATE_NOOP("mv::FormatBar", "Insert Table"), {"insert-table", "x-office-spreadsheet"}},
    {FormatBar::Button::InsertColumn, "bInsertCol", QT_TRANSLATE_NOOP("mv::FormatBar", "Insert Column Left"), {"edit-table-insert-column-left", "view-continuous-symbolic"}},
    {FormatBar::Button::InsertRow, "bInsertRow", QT_TRANSLATE_NOOP("mv::FormatBar", "Insert Row Above"), {"edit-table-insert-row-above", "list-add"}},
    {FormatBar::Button::DeleteColumns, "bDeleteCol", QT_TRANSLATE_NOOP("mv::FormatBar", "Delete Columns"), {"edit-table-delete-column", "edit-delete"}},
    {FormatBar::Button::DeleteRows, "bDeleteRow", QT_TRANSLATE_NOOP("mv::FormatBar", "Delete Rows"), {"edit-table-delete-row", "list-remove-all-symbolic"}},
    {FormatBar::Button::SplitCells, "bSplit", QT_TRANSLATE_NOOP("mv::FormatBar", "Split Cells"), {"edit-table-cell-split", "view-dual-symbolic"}},
    {FormatBar::Button::MergeCells, "AMSpeedButton22", QT_TRANSLATE_NOOP("mv::FormatBar", "Merge Cells"), {"edit-table-cell-merge", "view-paged-symbolic"}, 24, true},
};
// clang-format on
static_assert(std::size(kButtons) == FormatBar::kButtonCount);

// Collects the table's theme names that are set. An entry listing one name leaves its second slot
// null, so Undo yields one name and Text Color yields two.
QStringList pictureNames(const ButtonEntry& entry)
{
    QStringList names;
    for (const char* name : entry.pictures) {
        if (name)
            names.append(QLatin1String(name));
    }
    return names;
}

} // namespace

FormatBar::FormatBar(QWidget* parent) : EdgePanel(Qt::TopEdge, parent), m_row(new OverflowRow(this))
{
    setObjectName(QStringLiteral("Panel6"));
    setFixedHeight(kBarHeight);
    // The bar never sets the window's width: on a narrow window it wraps onto a second line, and
    // only what does not fit on two moves behind the arrow.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_row->setObjectName(QStringLiteral("FormatStrip"));
    m_row->setContentsMargins(3, 4, 3, 3);
    m_row->setMaxLines(2);
    connect(m_row, &OverflowRow::lineCountChanged, this, [this](int lines) {
        // The bar keeps its own padding and adds only the row's extra height. At one line the
        // difference is zero and the bar stays 31 pixels; if a second line makes the row h pixels
        // taller, the bar becomes 31 + h.
        setFixedHeight(kBarHeight + m_row->heightForLines(lines) - m_row->heightForLines(1));
    });
    auto* layout = new QVBoxLayout(this);
    // With no margins here, the row's own 3, 4, 3, 3 margins alone set the inset inside the bar.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_row);

    for (const ButtonEntry& entry : kButtons) {
        // Each role must appear once in the table; a repeated role would overwrite its slot and
        // leave another slot empty.
        Q_ASSERT(!m_buttons[size_t(entry.role)]);
        auto* button = new PictureButton(m_row);
        button->setObjectName(QLatin1String(entry.objectName));
        button->setFixedSize(entry.width, kButtonHeight);
        button->setBM32(toolPicture(pictureNames(entry), kPictureSize));
        // The hint is stored untranslated and translated here, in the mv::FormatBar context that
        // the table entries name.
        button->setToolTip(tr(entry.hint));
        m_row->addWidget(button);
        m_buttons[size_t(entry.role)] = button;
        if (entry.endsGroup)
            m_row->addSpacing(kGroupGap);
        // Redo ends its group, so its gap comes first, then the font lists, then their own gap
        // before Bold.
        if (entry.role == Button::Redo)
            addFontLists();
    }
}

// Adds the font name list and an editable size list to the row. It runs while the row is being
// filled, so both land right after Redo.
void FormatBar::addFontLists()
{
    m_fontList = new QFontComboBox(m_row);
    m_fontList->setObjectName(QStringLiteral("cmbFont"));
    m_fontList->setFixedWidth(kFontListWidth);
    m_fontList->setMaxVisibleItems(kDropDownLines);
    m_fontSizeList = new QComboBox(m_row);
    m_fontSizeList->setObjectName(QStringLiteral("cmbFontSize"));
    m_fontSizeList->setEditable(true);
    m_fontSizeList->setFixedWidth(kFontSizeListWidth);
    m_fontSizeList->setMaxVisibleItems(kDropDownLines);
    // Seeded with the standard sizes; EditorControls::listFontSizes later swaps in the sizes the
    // chosen family offers.
    for (int size : QFontDatabase::standardSizes())
        m_fontSizeList->addItem(QString::number(size));
    // Filled from the text style at the caret once the editor reports it.
    m_fontSizeList->setCurrentIndex(-1);
    m_row->addWidget(m_fontList);
    m_row->addWidget(m_fontSizeList);
    // Named once the row holds them: names given before that did not reach the line edits.
    m_fontList->setAccessibleName(tr("Font"));
    // lineEdit() is non-null here because a font combo box is editable by default and the size
    // list was made editable above.
    m_fontList->lineEdit()->setAccessibleName(tr("Font"));
    m_fontSizeList->setAccessibleName(tr("Font size"));
    m_fontSizeList->lineEdit()->setAccessibleName(tr("Font size"));
    m_row->addSpacing(kGroupGap);
}

} // namespace mv
