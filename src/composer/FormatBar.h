#pragma once

#include "composer/EdgePanel.h"

#include <array>

class QComboBox;
class QFontComboBox;

namespace mv {

class OverflowRow;
class PictureButton;

// The composer's format bar ("Panel6"): undo and redo, the font name and size lists, then the
// formatting buttons in groups. Its buttons come from one table (FormatBar.cpp); the editor's
// actions are bound to them by role. When the window is narrower than the bar, the buttons wrap
// onto a second line; those that do not fit on two are reached through an arrow at its right end.
class FormatBar : public EdgePanel
{
    Q_OBJECT

  public:
    // Left to right.
    enum class Button
    {
        Undo,
        Redo,
        Bold,
        Italic,
        Underline,
        TextColour,
        TextBackgroundColour,
        ParagraphBackgroundColour,
        PageBackground,
        AlignLeft,
        AlignCentre,
        AlignRight,
        Justify,
        InsertPicture,
        InsertHyperlink,
        InsertHorizontalLine,
        Bullets,
        Numbering,
        InsertTable,
        InsertColumn,
        InsertRow,
        DeleteColumns,
        DeleteRows,
        SplitCells,
        MergeCells,
    };
    static constexpr int kButtonCount = int(Button::MergeCells) + 1;

    explicit FormatBar(QWidget* parent = nullptr);

    PictureButton* button(Button which) const { return m_buttons[size_t(which)]; }
    QFontComboBox* fontList() const { return m_fontList; }     // "cmbFont"
    QComboBox* fontSizeList() const { return m_fontSizeList; } // "cmbFontSize"

  private:
    void addFontLists();

    OverflowRow* m_row;
    std::array<PictureButton*, kButtonCount> m_buttons{};
    QFontComboBox* m_fontList = nullptr;
    QComboBox* m_fontSizeList = nullptr;
};

} // namespace mv
