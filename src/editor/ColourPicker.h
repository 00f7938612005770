#pragma once

#include <QColor>
#include <QFrame>

namespace mv {

// The drop-down of a colour command ("ColorPicker"): a grid of colour swatches, a button for no
// colour at all and "More Colors..." for the full colour dialog. It reports one choice, or
// none when the user closes it, and then `closed`; it deletes itself when closed.
class ColourPicker : public QFrame
{
    Q_OBJECT

  public:
    // noneCaption: the caption of the no-colour button ("Automatic", "No Color").
    ColourPicker(const QString& noneCaption, const QColor& current, QWidget* parent = nullptr);

    // Opens with its top left corner at `globalPosition`, kept on the screen.
    void popUp(const QPoint& globalPosition);

    // The swatch colours, row by row.
    static QList<QColor> swatchColours();

  signals:
    // An invalid colour: no colour.
    void colourChosen(const QColor& colour);
    void closed();

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    void choose(const QColor& colour);
    void chooseMore();
    void finish();

    QColor m_current;
    bool m_inDialog = false;
    bool m_finished = false;
};

} // namespace mv
