#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QFrame;
class QToolButton;

namespace mv {

// A row of controls, left to right, that never cuts one off. When the row is narrower than its
// controls, it first wraps them onto further lines, up to maxLines() (one unless set); those that
// still do not fit leave it, and an arrow button at the right end of the last line shows them in a
// drop-down panel below the row (as tool bars do); a click on a button in the panel closes it.
// Controls keep their own sizes and are centred vertically in their line; the row decides which of
// them are shown, so a control is disabled rather than hidden when it does not apply.
class OverflowRow : public QWidget
{
    Q_OBJECT

  public:
    explicit OverflowRow(QWidget* parent = nullptr);

    // Controls and gaps, in order from the left. The row takes ownership of the controls.
    void addWidget(QWidget* widget);
    void addSpacing(int width);

    // How many lines the controls may wrap onto before the arrow takes the rest.
    void setMaxLines(int lines);
    int maxLines() const { return m_maxLines; }
    // The lines in use at the present width, and the height the row needs for a number of lines.
    int lineCount() const { return m_lineCount; }
    int heightForLines(int lines) const;

    // The arrow button (object name "OverflowButton"); visible only while controls are hidden.
    QToolButton* overflowButton() const { return m_arrow; }
    // The drop-down panel (object name "OverflowPanel") while it is open, else null.
    QWidget* overflowPanel() const;
    // The controls that do not fit into the row at its present width.
    QList<QWidget*> overflowWidgets() const;

    // Every control side by side: the width at which nothing overflows.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void showOverflowPanel();

  signals:
    // The controls wrapped onto more or fewer lines; a parent of fixed height follows it.
    void lineCountChanged(int lines);

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Item
    {
        QWidget* widget = nullptr; // null for a gap
        int gap = 0;
    };

    int itemWidth(const Item& item) const;
    int fullWidth() const;
    int controlHeight() const;
    qsizetype wrapLines(int width, int lastLineWidth, QList<int>* lineOfItem) const;
    void relayout();
    void placeInPanel();
    void returnFromPanel();

    QList<Item> m_items;
    qsizetype m_firstHidden = -1; // index of the first item that does not fit, or -1
    int m_maxLines = 1;
    int m_lineCount = 1;
    QToolButton* m_arrow;
    QPointer<QFrame> m_panel;
};

} // namespace mv
