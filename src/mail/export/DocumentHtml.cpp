#include "mail/export/DocumentHtml.h"

#include "mail/export/PageBackground.h"
#include "templates/CheckedPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <optional>

// Mail clients show HTML 4 with inline styles: no style sheets, no classes, no Qt-only
// properties. Every element carries what it needs itself, and the browser defaults that Qt does
// not share (paragraph and list margins, table cell alignment) are overridden where they apply.

namespace mv {

namespace {

// The colour Qt draws a horizontal line in: the light grey of the widget palette's dark role.
const QColor kRuleColour(0x9f, 0x9f, 0x9f);
// The colour of text that sets none, as the page element sets it.
const QColor kTextColour(0, 0, 0);

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString colourText(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

QString number(qreal value)
{
    return QString::number(qRound(value * 100) / 100.0);
}

QString pixels(qreal value)
{
    return number(value) + QLatin1String("px");
}

// CSS declarations in order, written as one style attribute.
class Style
{
  public:
    void add(const char* property, const QString& value)
    {
        m_text += QLatin1String(property) + QLatin1Char(':') + value + QLatin1Char(';');
    }
    bool isEmpty() const { return m_text.isEmpty(); }
    QString attribute() const
    {
        return m_text.isEmpty() ? QString()
                                : QLatin1String(" style=\"") + escaped(m_text) + QLatin1Char('"');
    }

  private:
    QString m_text;
};

QString fontFamilies(const QStringList& families)
{
    QStringList quoted;
    for (QString family : families) {
        family.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(';'));
        quoted.append(QLatin1Char('\'') + family + QLatin1Char('\''));
    }
    return quoted.join(QLatin1Char(','));
}

// The size Qt gives a run of HTML's relative sizes (<h1> to <h3>, <font size>, x-large): the
// document's default size scaled as QTextFormatPrivate::resolveFont scales it.
QString adjustedFontSize(int adjustment, const QFont& base)
{
    static constexpr qreal kScale[7] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
    const qreal scale = kScale[qBound(0, adjustment + 2, 6)];
    if (base.pointSize() <= 0)
        return pixels(qRound(scale * base.pixelSize()));
    return number(scale * base.pointSizeF()) + QLatin1String("pt");
}

QString defaultFontSize(const QFont& base)
{
    return base.pointSizeF() > 0 ? number(base.pointSizeF()) + QLatin1String("pt")
                                 : pixels(base.pixelSize());
}

bool hasFontSize(const QTextCharFormat& format)
{
    return format.hasProperty(QTextFormat::FontPointSize) ||
           format.hasProperty(QTextFormat::FontPixelSize) ||
           format.hasProperty(QTextFormat::FontSizeAdjustment);
}

bool hasTextDecoration(const QTextCharFormat& format)
{
    return format.hasProperty(QTextFormat::TextUnderlineStyle) ||
           format.hasProperty(QTextFormat::FontUnderline) ||
           format.hasProperty(QTextFormat::FontStrikeOut) ||
           format.hasProperty(QTextFormat::FontOverline);
}

// A brush that is a colour: a picture or gradient brush carries black, which nobody sees.
bool isColourBrush(const QBrush& brush)
{
    switch (brush.style()) {
    case Qt::NoBrush:
    case Qt::TexturePattern:
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern:
    case Qt::ConicalGradientPattern:
        return false;
    default:
        return true;
    }
}

// The font and colour declarations of a run: what its format sets itself, and, for what it
// leaves open, the editor's own defaults wherever the element around it (`around`: a list item
// with its marker's format, a link's browser defaults) would pass on something else. The editor
// shows a run in its own format over the document's default font, nothing else.
void addCharacterStyle(Style& style, const QTextCharFormat& format, const QFont& base,
                       const QTextCharFormat& around = {}, bool link = false)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        style.add("font-family", fontFamilies(families));
    else if (!around.fontFamilies().toStringList().isEmpty() && !base.families().isEmpty())
        style.add("font-family", fontFamilies(base.families()));
    if (format.hasProperty(QTextFormat::FontPointSize))
        style.add("font-size", number(format.fontPointSize()) + QLatin1String("pt"));
    else if (format.hasProperty(QTextFormat::FontPixelSize))
        style.add("font-size", pixels(format.intProperty(QTextFormat::FontPixelSize)));
    else if (format.hasProperty(QTextFormat::FontSizeAdjustment))
        style.add("font-size",
                  adjustedFontSize(format.intProperty(QTextFormat::FontSizeAdjustment), base));
    else if (hasFontSize(around))
        style.add("font-size", defaultFontSize(base));
    if (format.hasProperty(QTextFormat::FontWeight)) {
        const int weight = format.fontWeight();
        style.add("font-weight", weight == QFont::Normal ? QStringLiteral("normal")
                                 : weight == QFont::Bold ? QStringLiteral("bold")
                                                         : QString::number(weight));
    } else if (around.hasProperty(QTextFormat::FontWeight)) {
        style.add("font-weight", QStringLiteral("normal"));
    }
    if (format.hasProperty(QTextFormat::FontItalic))
        style.add("font-style",
                  format.fontItalic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    else if (around.hasProperty(QTextFormat::FontItalic))
        style.add("font-style", QStringLiteral("normal"));
    if (hasTextDecoration(format)) {
        QStringList lines;
        if (format.fontUnderline())
            lines << QStringLiteral("underline");
        if (format.fontStrikeOut())
            lines << QStringLiteral("line-through");
        if (format.fontOverline())
            lines << QStringLiteral("overline");
        style.add("text-decoration",
                  lines.isEmpty() ? QStringLiteral("none") : lines.join(QLatin1Char(' ')));
    } else if (hasTextDecoration(around) || link) {
        style.add("text-decoration", QStringLiteral("none"));
    }
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush)
        style.add("color", colourText(format.foreground().color()));
    else if (around.hasProperty(QTextFormat::ForegroundBrush) || link)
        style.add("color", colourText(kTextColour));
    if (format.hasProperty(QTextFormat::BackgroundBrush) && isColourBrush(format.background()))
        style.add("background-color", colourText(format.background().color()));
    else if (around.hasProperty(QTextFormat::BackgroundBrush))
        style.add("background-color", QStringLiteral("transparent"));
}

// The background a cell, table, frame or paragraph paints: a colour, or a picture (the name
// the format keeps in BackgroundImageUrl) over the colour kept beside it, if any. A picture
// brush without a name cannot be sent and is left out, and so is its brush's colour, which is
// black and shown nowhere.
struct Background
{
    QColor colour;
    QString picture;
};

Background backgroundOf(const QTextFormat& format)
{
    Background background;
    const QBrush brush = format.background();
    if (isColourBrush(brush)) {
        background.colour = brush.color();
    } else if (brush.style() == Qt::TexturePattern) {
        background.picture = format.stringProperty(QTextFormat::BackgroundImageUrl);
        if (!background.picture.isEmpty() && format.hasProperty(kColourUnderPictureProperty))
            background.colour = format.colorProperty(kColourUnderPictureProperty);
    }
    return background;
}

// A picture's name as a CSS url(), quoted so that nothing in it ends the value.
QString cssUrl(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .remove(QLatin1Char('\n'))
        .remove(QLatin1Char('\r'));
    return QLatin1String("url(\"") + quoted + QLatin1String("\")");
}

// The background of a table or cell, both as HTML 4 attributes (bgcolor, background: what older
// mail clients read) and in the style.
void addBoxBackground(QString& attributes, Style& style, const Background& background)
{
    if (background.colour.isValid()) {
        attributes += QLatin1String(" bgcolor=") + colourText(background.colour);
        style.add("background-color", colourText(background.colour));
    }
    if (!background.picture.isEmpty()) {
        attributes +=
            QLatin1String(" background=\"") + escaped(background.picture) + QLatin1Char('"');
        style.add("background-image", cssUrl(background.picture));
    }
}

void addBackgroundStyle(Style& style, const Background& background)
{
    if (background.colour.isValid())
        style.add("background-color", colourText(background.colour));
    if (!background.picture.isEmpty())
        style.add("background-image", cssUrl(background.picture));
}

// Spaces as the editor shows them: a run of blanks, and blanks at a paragraph's ends, do not
// collapse.
QString textHtml(const QString& text, bool atBlockStart, bool atBlockEnd)
{
    QString html;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case ' ': {
            const bool previousBlank = i == 0 ? atBlockStart : text[i - 1] == QLatin1Char(' ');
            const bool last = i + 1 == text.size() && atBlockEnd;
            html += previousBlank || last ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            break;
        }
        case QChar::Nbsp:
            html += QLatin1String("&nbsp;");
            break;
        case QChar::LineSeparator:
            html += QLatin1String("<br>");
            break;
        case '\t':
            html += QLatin1String("<span style=\"white-space:pre\">\t</span>");
            break;
        case QChar::ObjectReplacementCharacter:
            break;
        case '&':
            html += QLatin1String("&amp;");
            break;
        case '<':
            html += QLatin1String("&lt;");
            break;
        case '>':
            html += QLatin1String("&gt;");
            break;
        default:
            html += c;
            break;
        }
    }
    return html;
}

const char* verticalAlignment(QTextCharFormat::VerticalAlignment alignment)
{
    switch (alignment) {
    case QTextCharFormat::AlignMiddle:
        return "middle";
    case QTextCharFormat::AlignTop:
        return "top";
    case QTextCharFormat::AlignBottom:
        return "bottom";
    case QTextCharFormat::AlignSuperScript:
        return "super";
    case QTextCharFormat::AlignSubScript:
        return "sub";
    default:
        return nullptr;
    }
}

const char* textAlignment(Qt::Alignment alignment)
{
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        return "center";
    if (alignment & Qt::AlignJustify)
        return "justify";
    if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        return "right";
    return "left";
}

// The font family and size of a format: all that counts of an empty paragraph's format.
QTextCharFormat fontOnly(const QTextCharFormat& format)
{
    QTextCharFormat font;
    for (const int property :
         {int(QTextFormat::FontFamilies), int(QTextFormat::FontPointSize),
          int(QTextFormat::FontPixelSize), int(QTextFormat::FontSizeAdjustment)}) {
        if (format.hasProperty(property))
            font.setProperty(property, format.property(property));
    }
    return font;
}

// What of a paragraph's format the editor draws its list marker in: the font, not the colour
// (the marker takes the text colour of the palette).
QTextCharFormat markerFont(const QTextCharFormat& format)
{
    QTextCharFormat font = fontOnly(format);
    for (const int property : {int(QTextFormat::FontWeight), int(QTextFormat::FontItalic)}) {
        if (format.hasProperty(property))
            font.setProperty(property, format.property(property));
    }
    return font;
}

struct ListTag
{
    const char* element;
    const char* type;
};

ListTag listTag(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return {"ul", "circle"};
    case QTextListFormat::ListSquare:
        return {"ul", "square"};
    case QTextListFormat::ListDecimal:
        return {"ol", "decimal"};
    case QTextListFormat::ListLowerAlpha:
        return {"ol", "lower-alpha"};
    case QTextListFormat::ListUpperAlpha:
        return {"ol", "upper-alpha"};
    case QTextListFormat::ListLowerRoman:
        return {"ol", "lower-roman"};
    case QTextListFormat::ListUpperRoman:
        return {"ol", "upper-roman"};
    default:
        return {"ul", "disc"};
    }
}

// The colours of a table's lines, top, right, bottom and left, for the table and for each cell.
// Qt draws an outset table with its top and left lines lighter and its cells sunk in, with
// their bottom and right lines lighter (qDrawEdge), where browsers darken the other sides
// instead: so every side's colour is written out, as solid lines. A collapsed grid has one
// colour all round.
struct BorderLines
{
    QString table;
    QString cell;
};

BorderLines borderLines(const QTextTableFormat& format)
{
    const QColor colour = format.borderBrush().style() != Qt::NoBrush ? format.borderBrush().color()
                                                                      : QColor(0x80, 0x80, 0x80);
    const QString plain = colourText(colour);
    const QString light = colourText(colour.lighter());
    const QString raised = QStringList{light, plain, plain, light}.join(QLatin1Char(' '));
    const QString sunken = QStringList{plain, light, light, plain}.join(QLatin1Char(' '));
    if (format.borderCollapse())
        return {plain, plain};
    switch (format.borderStyle()) {
    case QTextFrameFormat::BorderStyle_Outset:
        return {raised, sunken};
    case QTextFrameFormat::BorderStyle_Inset:
        return {sunken, raised};
    default:
        return {plain, plain};
    }
}

class HtmlWriter
{
  public:
    explicit HtmlWriter(const QTextDocument& document) : m_document(document) {}

    QString write()
    {
        Style page;
        addPageFont(page);
        m_html += QLatin1String("<div") + page.attribute() + QLatin1String(">\n");
        writeFrameContents(m_document.rootFrame());
        m_html += QLatin1String("</div>\n");
        return m_html;
    }

  private:
    void addPageFont(Style& style) const
    {
        const QFont font = m_document.defaultFont();
        if (!font.families().isEmpty())
            style.add("font-family", fontFamilies(font.families()));
        if (font.pointSizeF() > 0)
            style.add("font-size", number(font.pointSizeF()) + QLatin1String("pt"));
        else if (font.pixelSize() > 0)
            style.add("font-size", pixels(font.pixelSize()));
        style.add("color", colourText(kTextColour));
    }

    void writeFrameContents(QTextFrame* frame) { writeItems(frame->begin()); }

    // Paragraphs and the tables and frames among them. The editor puts space between two paragraphs
    // only: the larger of the upper one's bottom margin and the lower one's top margin. The first
    // paragraph of a frame or cell and one right after a table get none, and the last one's bottom
    // margin is never used. Each paragraph is written with that space as its top margin and none
    // below, so that a browser's collapsing of margins (through the page's and a cell's edges too)
    // changes nothing.
    void writeItems(QTextFrame::iterator it)
    {
        std::optional<QTextBlockFormat> previous; // the item before was this paragraph
        QTextFrame* previousFrame = nullptr;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                closeLists();
                if (auto* table = qobject_cast<QTextTable*>(child))
                    writeTable(table);
                else
                    writeFrame(child);
                previous.reset();
                previousFrame = child;
                continue;
            }
            const QTextBlock block = it.currentBlock();
            const QTextBlockFormat format = block.blockFormat();
            const qreal space =
                previous ? std::max(format.topMargin(), previous->bottomMargin()) : 0.0;
            QTextFrame* const frameBefore = previousFrame;
            previous = format;
            previousFrame = nullptr;
            // The mark where a table or frame begins comes as an empty paragraph just before
            // it, which the editor does not show. Text typed there is shown, and kept.
            QTextFrame::iterator next = it;
            ++next;
            if (!next.atEnd() && next.currentFrame() && block.length() == 1 &&
                block.position() + block.length() == next.currentFrame()->firstPosition())
                continue;
            // An empty paragraph right after a table is drawn beside the table's bottom line,
            // taking no room.
            if (block.length() == 1 && qobject_cast<QTextTable*>(frameBefore))
                continue;
            writeBlock(block, space);
        }
        closeLists();
    }

    void writeFrame(QTextFrame* frame)
    {
        const QTextFrameFormat format = frame->frameFormat();
        Style style;
        style.add("margin", boxText(format.topMargin(), format.rightMargin(), format.bottomMargin(),
                                    format.leftMargin()));
        if (format.border() > 0)
            style.add("border", pixels(format.border()) + QLatin1String(" solid ") +
                                    colourText(format.borderBrush().color()));
        if (format.padding() > 0)
            style.add("padding", pixels(format.padding()));
        addBackgroundStyle(style, backgroundOf(format));
        m_html += QLatin1String("<div") + style.attribute() + QLatin1String(">\n");
        writeFrameContents(frame);
        m_html += QLatin1String("</div>\n");
    }

    static QString boxText(qreal top, qreal right, qreal bottom, qreal left)
    {
        return pixels(top) + QLatin1Char(' ') + pixels(right) + QLatin1Char(' ') + pixels(bottom) +
               QLatin1Char(' ') + pixels(left);
    }

    void writeTable(QTextTable* table)
    {
        const QTextTableFormat format = table->format();
        const bool collapsed = format.borderCollapse();
        const qreal border = format.border();
        const BorderLines lines = borderLines(format);
        QString attributes = QStringLiteral(" border=%1 cellspacing=%2 cellpadding=%3")
                                 .arg(qRound(border))
                                 .arg(qRound(collapsed ? 0 : format.cellSpacing()))
                                 .arg(qRound(format.cellPadding()));
        const QTextLength width = format.width();
        if (width.type() == QTextLength::PercentageLength)
            attributes += QStringLiteral(" width=\"%1%\"").arg(number(width.rawValue()));
        else if (width.type() == QTextLength::FixedLength)
            attributes += QStringLiteral(" width=%1").arg(qRound(width.rawValue()));
        // A floating table (the editor floats a table whose style says float) is written with
        // the align that Outlook's Word engine floats it by, and the float the others read.
        const QTextFrameFormat::Position position = format.position();
        if (position == QTextFrameFormat::FloatLeft)
            attributes += QLatin1String(" align=left");
        else if (position == QTextFrameFormat::FloatRight)
            attributes += QLatin1String(" align=right");
        else if (format.alignment() & Qt::AlignHCenter)
            attributes += QLatin1String(" align=center");
        else if (format.alignment() & Qt::AlignRight)
            attributes += QLatin1String(" align=right");
        Style style;
        // Without a document type, browsers and mail clients give tables their own default
        // font instead of the page's.
        addPageFont(style);
        if (position == QTextFrameFormat::FloatLeft)
            style.add("float", QStringLiteral("left"));
        else if (position == QTextFrameFormat::FloatRight)
            style.add("float", QStringLiteral("right"));
        // A table of a fixed width keeps it where there is room and is no wider than the window
        // elsewhere: Outlook's Word engine reads the width attribute (and neither calc() nor
        // max-width); the others take the whole width up to the fixed one. A percentage, not
        // the fixed width under a max-width of 100%, because WebKit never makes a table of a
        // fixed width narrower than that width.
        if (width.type() == QTextLength::FixedLength) {
            style.add("width", QStringLiteral("calc(100%)"));
            style.add("max-width", pixels(qRound(width.rawValue())));
        }
        if (collapsed)
            style.add("border-collapse", QStringLiteral("collapse"));
        if (border > 0) {
            style.add("border", pixels(border) + QLatin1String(" solid"));
            style.add("border-color", lines.table);
        }
        // A margin in the style outweighs align: a centred or right-aligned table that floats
        // not keeps its side margins automatic, as align gives them.
        const bool inFlow = position == QTextFrameFormat::InFlow;
        const bool centred = inFlow && (format.alignment() & Qt::AlignHCenter);
        const bool right = inFlow && !centred && (format.alignment() & Qt::AlignRight);
        style.add("margin",
                  pixels(format.topMargin()) + QLatin1Char(' ') +
                      (centred ? QStringLiteral("auto") : pixels(format.rightMargin())) +
                      QLatin1Char(' ') + pixels(format.bottomMargin()) + QLatin1Char(' ') +
                      (centred || right ? QStringLiteral("auto") : pixels(format.leftMargin())));
        addBoxBackground(attributes, style, backgroundOf(format));
        m_html += QLatin1String("<table") + attributes + style.attribute() + QLatin1String(">\n");
        for (int row = 0; row < table->rows(); ++row) {
            m_html += QLatin1String("<tr>");
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() != row || cell.column() != column)
                    continue;
                writeCell(cell, format, border > 0 ? lines.cell : QString(),
                          cellWidth(format, column, cell.columnSpan()));
            }
            m_html += QLatin1String("</tr>\n");
        }
        m_html += QLatin1String("</table>\n");
    }

    // The width of a cell from its columns' widths, empty when they have none.
    static QString cellWidth(const QTextTableFormat& table, int column, int span)
    {
        const QList<QTextLength> widths = table.columnWidthConstraints();
        if (column + span > widths.size())
            return {};
        qreal total = 0;
        const QTextLength::Type type = widths[column].type();
        for (int i = column; i < column + span; ++i) {
            if (widths[i].type() != type || type == QTextLength::VariableLength)
                return {};
            total += widths[i].rawValue();
        }
        return type == QTextLength::PercentageLength
                   ? QLatin1Char('"') + number(total) + QLatin1String("%\"")
                   : QString::number(qRound(total));
    }

    void writeCell(const QTextTableCell& cell, const QTextTableFormat& table,
                   const QString& lineColours, const QString& width)
    {
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        QString attributes;
        if (!width.isEmpty())
            attributes += QLatin1String(" width=") + width;
        if (cell.rowSpan() > 1)
            attributes += QStringLiteral(" rowspan=%1").arg(cell.rowSpan());
        if (cell.columnSpan() > 1)
            attributes += QStringLiteral(" colspan=%1").arg(cell.columnSpan());
        const char* valign = verticalAlignment(format.verticalAlignment());
        attributes += QLatin1String(" valign=") + QLatin1String(valign ? valign : "top");
        Style style;
        if (!lineColours.isEmpty()) {
            style.add("border", pixels(table.border()) + QLatin1String(" solid"));
            style.add("border-color", lineColours);
        }
        const qreal padding = table.cellPadding();
        style.add(
            "padding",
            boxText(format.hasProperty(QTextFormat::TableCellTopPadding) ? format.topPadding()
                                                                         : padding,
                    format.hasProperty(QTextFormat::TableCellRightPadding) ? format.rightPadding()
                                                                           : padding,
                    format.hasProperty(QTextFormat::TableCellBottomPadding) ? format.bottomPadding()
                                                                            : padding,
                    format.hasProperty(QTextFormat::TableCellLeftPadding) ? format.leftPadding()
                                                                          : padding));
        addBoxBackground(attributes, style, backgroundOf(format));
        m_html += QLatin1String("<td") + attributes + style.attribute() + QLatin1Char('>');
        writeItems(cell.begin());
        m_html += QLatin1String("</td>");
    }

    // A run of paragraphs of one list is one list element, indented as the editor indents it.
    void openList(QTextList* list, const QTextBlock& first)
    {
        const QTextListFormat format = list->format();
        const ListTag tag = listTag(format.style());
        Style style;
        style.add("margin", QStringLiteral("0px"));
        style.add("padding-left", pixels(format.indent() * m_document.indentWidth()));
        style.add("list-style-type", QLatin1String(tag.type));
        QString attributes;
        const int number = list->itemNumber(first) + 1;
        if (number > 1 && QLatin1String(tag.element) == QLatin1String("ol"))
            attributes = QStringLiteral(" start=%1").arg(number);
        m_html += QLatin1Char('<') + QLatin1String(tag.element) + attributes + style.attribute() +
                  QLatin1String(">\n");
        m_openList = list;
        m_openListElement = QLatin1String(tag.element);
    }

    void closeLists()
    {
        if (!m_openList)
            return;
        m_html += QLatin1String("</") + m_openListElement + QLatin1String(">\n");
        m_openList = nullptr;
    }

    void writeBlock(const QTextBlock& block, qreal spaceAbove)
    {
        const QTextBlockFormat format = block.blockFormat();
        QTextList* list = block.textList();
        if (list != m_openList)
            closeLists();
        if (list && !m_openList)
            openList(list, block);

        if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) && !list) {
            writeRule(block, spaceAbove);
            return;
        }
        Style style;
        style.add("margin",
                  boxText(spaceAbove, format.rightMargin(), 0,
                          format.leftMargin() + format.indent() * m_document.indentWidth()));
        if (format.hasProperty(QTextFormat::BlockAlignment))
            style.add("text-align", QLatin1String(textAlignment(format.alignment())));
        if (format.textIndent() != 0)
            style.add("text-indent", pixels(format.textIndent()));
        addBackgroundStyle(style, backgroundOf(format));
        if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            style.add("line-height", number(format.lineHeight()) + QLatin1Char('%'));
        // The paragraph's own character format is not what its text shows (each run shows its
        // own), but the editor draws a list item's marker in it, and an empty paragraph's line
        // is as high as its font.
        QTextCharFormat paragraphFont;
        if (list)
            paragraphFont = markerFont(block.charFormat());
        else if (block.length() <= 1)
            paragraphFont = fontOnly(block.charFormat());
        addCharacterStyle(style, paragraphFont, m_document.defaultFont());
        m_around = paragraphFont;

        const char* element = list ? "li" : "div";
        m_html += QLatin1Char('<') + QLatin1String(element) + style.attribute() + QLatin1Char('>');
        if (block.length() <= 1)
            m_html += QLatin1String("<br>");
        else
            writeFragments(block);
        m_html += QLatin1String("</") + QLatin1String(element) + QLatin1String(">\n");
    }

    // The editor draws a line across the middle of an empty paragraph.
    void writeRule(const QTextBlock& block, qreal spaceAbove)
    {
        const QTextBlockFormat format = block.blockFormat();
        const QFont font = block.charFormat().font().resolve(m_document.defaultFont());
        const qreal height = QFontMetricsF(font).height();
        const qreal above = std::floor((height - 1) / 2);
        const QTextLength width =
            format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        Style style;
        style.add("border", QStringLiteral("none"));
        style.add("border-top", QLatin1String("1px solid ") + colourText(kRuleColour));
        style.add("height", QStringLiteral("0px"));
        style.add("margin", boxText(spaceAbove + above, 0, height - above - 1, 0));
        style.add("padding", QStringLiteral("0px"));
        QString attributes;
        if (width.type() == QTextLength::PercentageLength)
            attributes = QStringLiteral(" width=\"%1%\"").arg(number(width.rawValue()));
        else if (width.type() == QTextLength::FixedLength)
            attributes = QStringLiteral(" width=%1").arg(qRound(width.rawValue()));
        m_html += QLatin1String("<hr") + attributes + style.attribute() + QLatin1String(">\n");
    }

    void writeFragments(const QTextBlock& block)
    {
        const int blockEnd = block.position() + block.length() - 1;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QString content;
            if (format.isImageFormat()) {
                for (QChar c : fragment.text()) {
                    if (c == QChar::ObjectReplacementCharacter)
                        content += pictureHtml(format.toImageFormat());
                }
            } else {
                content = textHtml(fragment.text(), fragment.position() == block.position(),
                                   fragment.position() + fragment.length() == blockEnd);
            }
            writeRun(format, content);
        }
    }

    // One run of text or pictures in its format, inside its link.
    void writeRun(const QTextCharFormat& format, QString content)
    {
        const QString href = format.isAnchor() ? format.anchorHref() : QString();
        Style style;
        if (!format.isImageFormat())
            addCharacterStyle(style, format, m_document.defaultFont(), m_around, !href.isEmpty());
        const char* vertical = verticalAlignment(format.verticalAlignment());
        if (!format.isImageFormat()) {
            if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                content = QLatin1String("<sup>") + content + QLatin1String("</sup>");
            else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
                content = QLatin1String("<sub>") + content + QLatin1String("</sub>");
            else if (vertical)
                style.add("vertical-align", QLatin1String(vertical));
        }
        if (!href.isEmpty()) {
            m_html += QLatin1String("<a href=\"") + escaped(href) + QLatin1Char('"') +
                      style.attribute() + QLatin1Char('>') + content + QLatin1String("</a>");
        } else if (!style.isEmpty()) {
            m_html += QLatin1String("<span") + style.attribute() + QLatin1Char('>') + content +
                      QLatin1String("</span>");
        } else {
            m_html += content;
        }
    }

    QString pictureHtml(const QTextImageFormat& format) const
    {
        const QString name = format.name();
        const QSizeF size = displaySize(format);
        QString html = QLatin1String("<img src=\"") + escaped(name) + QLatin1String("\" border=0 ");
        const bool sized = size.width() > 0 && size.height() > 0;
        if (sized)
            html += QStringLiteral("width=%1 height=%2 ")
                        .arg(qRound(size.width()))
                        .arg(qRound(size.height()));
        html += QLatin1String("alt=\"\"");
        Style style;
        if (const char* vertical = verticalAlignment(format.verticalAlignment()))
            style.add("vertical-align", QLatin1String(vertical));
        // The width and height are what Outlook's Word engine shows; a mail program that reads
        // styles shows the picture no wider than the box around it, in its own proportions,
        // so that a narrow window shows it whole instead of scrolling sideways.
        if (sized) {
            style.add("max-width", QStringLiteral("100%"));
            style.add("height", QStringLiteral("auto"));
        }
        return html + style.attribute() + QLatin1Char('>');
    }

    // The size the editor shows a picture at: its own, or the one given to it. A picture given a
    // width alone (a design's photo place) gets the height of its own proportions, from its
    // file's header where it has a file: the copy the editor holds is fitted to the page, and its
    // height, rounded to whole pixels, would make the message depend on the window's width.
    QSizeF displaySize(const QTextImageFormat& format) const
    {
        const QString path = format.name().startsWith(QLatin1String("file:"))
                                 ? QUrl(format.name()).toLocalFile()
                                 : format.name();
        // Only a regular file is read: opening a named pipe would wait for a writer.
        const QFileInfo file(path);
        const bool hasFile = file.isAbsolute() && file.isFile();
        qreal width = format.width();
        qreal height = format.height();
        QSizeF natural;
        if (width > 0 && height <= 0 && hasFile)
            natural = uprightFileSize(path);
        if (natural.isEmpty()) {
            const QVariant resource =
                m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
            if (resource.typeId() == QMetaType::QPixmap)
                natural = resource.value<QPixmap>().deviceIndependentSize();
            else if (resource.typeId() == QMetaType::QImage)
                natural = resource.value<QImage>().deviceIndependentSize();
        }
        if (natural.isEmpty() && hasFile)
            natural = QImageReader(path).size();
        if (width > 0 && height > 0)
            return {width, height};
        if (natural.isEmpty())
            return {};
        if (width > 0)
            return {width, natural.height() * width / natural.width()};
        if (height > 0)
            return {natural.width() * height / natural.height(), height};
        return natural;
    }

    // The size of the picture in a file as it is shown, turned as its EXIF orientation says.
    static QSizeF uprightFileSize(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QSize size = checkedPictureSize(&file, {}, true);
        return size.isValid() ? QSizeF(size) : QSizeF();
    }

    const QTextDocument& m_document;
    QString m_html;
    QTextList* m_openList = nullptr;
    QString m_openListElement;
    QTextCharFormat m_around; // what the paragraph being written sets on its element
};

} // namespace

QString documentContentHtml(const QTextDocument& document)
{
    return HtmlWriter(document).write();
}

} // namespace mv
