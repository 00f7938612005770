#pragma once

#include <QFrame>

namespace mv {

// A plain panel with sunken edge lines along some of its sides, as tool bars and the format bar
// use to set themselves off from their neighbours.
class EdgePanel : public QFrame
{
    Q_OBJECT

  public:
    explicit EdgePanel(Qt::Edges edges, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Qt::Edges m_edges;
};

} // namespace mv
