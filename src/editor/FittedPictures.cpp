#include "editor/FittedPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace mv {

namespace {

// What a frame (a table too) takes at both sides inside the room it is given.
qreal frameSides(const QTextFrameFormat& format)
{
    return format.leftMargin() + format.rightMargin() + 2 * format.padding() + 2 * format.border();
}

// A table or a column of a fixed or relative width narrows the room it is given.
qreal narrowed(qreal room, const QTextLength& width)
{
    if (width.type() == QTextLength::FixedLength)
        return std::min(room, width.rawValue());
    if (width.type() == QTextLength::PercentageLength)
        return room * width.rawValue() / 100;
    return room;
}

// The room inside the table's cell at `position`, out of the room the table is given.
qreal cellRoom(const QTextTable& table, int position, qreal room)
{
    const QTextTableFormat format = table.format();
    room = narrowed(room, format.width()) - frameSides(format);
    const QTextTableCell cell = table.cellAt(position);
    if (!cell.isValid())
        return room;
    const QList<QTextLength> columns = format.columnWidthConstraints();
    if (cell.columnSpan() == 1 && cell.column() < columns.size())
        room = narrowed(room, columns.at(cell.column()));
    const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
    const qreal left = cellFormat.hasProperty(QTextFormat::TableCellLeftPadding)
                           ? cellFormat.leftPadding()
                           : format.cellPadding();
    const qreal right = cellFormat.hasProperty(QTextFormat::TableCellRightPadding)
                            ? cellFormat.rightPadding()
                            : format.cellPadding();
    // Each cell's own border as wide as the table's, as the layout draws a bordered table.
    return room - left - right - 2 * format.cellSpacing() - 2 * format.border();
}

} // namespace

FittedPictures::FittedPictures(QAbstractTextDocumentLayout* layout)
    : QObject(layout), m_drawer(layout->handlerForObject(QTextFormat::ImageObject))
{
    Q_ASSERT(m_drawer);
    layout->registerHandler(QTextFormat::ImageObject, this);
}

// No cursor is made here: a cursor asks the layout, which is what is asking.
qreal FittedPictures::room(const QTextDocument& document, int position)
{
    const qreal width = document.textWidth();
    if (width <= 0)
        return 0;
    QList<QTextFrame*> frames; // from the outermost in
    for (QTextFrame* frame = document.frameAt(position); frame; frame = frame->parentFrame())
        frames.prepend(frame);
    qreal room = width;
    for (QTextFrame* frame : std::as_const(frames)) {
        if (const auto* table = qobject_cast<const QTextTable*>(frame))
            room = cellRoom(*table, position, room);
        else
            room = narrowed(room, frame->frameFormat().width()) - frameSides(frame->frameFormat());
    }
    const QTextBlock block = document.findBlock(position);
    const QTextBlockFormat paragraph = block.blockFormat();
    room -= paragraph.leftMargin() + paragraph.rightMargin() +
            paragraph.indent() * document.indentWidth();
    if (const QTextList* list = block.textList())
        room -= list->format().indent() * document.indentWidth();
    return std::max<qreal>(room, 1);
}

QSizeF FittedPictures::intrinsicSize(QTextDocument* document, int position,
                                     const QTextFormat& format)
{
    const QSizeF size = m_drawer->intrinsicSize(document, position, format);
    const qreal most = room(*document, position);
    if (most <= 0 || size.width() <= most)
        return size;
    return QSizeF(most, size.height() * most / size.width());
}

void FittedPictures::drawObject(QPainter* painter, const QRectF& area, QTextDocument* document,
                                int position, const QTextFormat& format)
{
    m_drawer->drawObject(painter, area, document, position, format);
}

} // namespace mv
