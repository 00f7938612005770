/*
 * Paints a frame and then etches a shadow-over-light line pair along the top and/or bottom edges
 * chosen at construction, coloured from the widget's palette.
 */
#include "composer/EdgePanel.h"

#include <QPainter>

namespace mv {

EdgePanel::EdgePanel(Qt::Edges edges, QWidget* parent) : QFrame(parent), m_edges(edges) {}

void EdgePanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    // Widget coordinates run from 0 to width minus 1, so the lines end on the last visible column
    // and row.
    const int right = width() - 1;
    const int bottom = height() - 1;
    // A shadow line with a light line below it reads as an etched edge.
    if (m_edges & Qt::TopEdge) {
        painter.setPen(shadow);
        painter.drawLine(0, 0, right, 0);
        painter.setPen(light);
        painter.drawLine(0, 1, right, 1);
    }
    if (m_edges & Qt::BottomEdge) {
        painter.setPen(shadow);
        // The bottom pair takes the last two rows: shadow on the second to last, light on the
        // last.
        painter.drawLine(0, bottom - 1, right, bottom - 1);
        painter.setPen(light);
        painter.drawLine(0, bottom, right, bottom);
    }
}

} // namespace mv
