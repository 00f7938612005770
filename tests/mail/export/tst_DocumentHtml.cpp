/*
 * Checks the HTML that mv::documentContentHtml writes for a message body from a QTextDocument:
 * page font, character and paragraph styles, escaping, pictures, lists, rules, tables, background
 * pictures and the page background. Most tests build a document with QTextCursor or setHtml,
 * export it and search for the exact markup expected, printing the whole output when a check
 * fails. One test passes the export on to mv::writeMessageBody to follow a cell's background
 * picture into the sent body. The page background tests use the setter and getter of
 * PageBackground.h rather than the export.
 */
#include "mail/body/MessageBody.h"
#include "mail/export/DocumentHtml.h"
#include "mail/export/PageBackground.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

// What the body HTML carries for each kind of content. How it looks in a browser is checked
// against the editor in tests/editor (tst_EditorRendering).

namespace {

// Parented to the test object, so each document lives until that object is destroyed; the fixed
// Arial 10 font is what every expected page style names.
QTextDocument* newDocument(QObject* parent)
{
    auto* document = new QTextDocument(parent);
    document->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    return document;
}

QString exported(const QTextDocument& document)
{
    return mv::documentContentHtml(document);
}

} // namespace

class TestDocumentHtml : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // Writes a solid magenta RGB32 image of the given size into m_folder and returns its path,
    // which tests use as the picture's name in the document; a failed save only logs a warning.
    QString picture(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        const QString path = m_folder.filePath(name);
        if (!image.save(path))
            qWarning("cannot write %s", qPrintable(path));
        return path;
    }

  private slots:
    // The default font of the document wraps the content; nothing of Qt's own markup leaks.
    void pageFontAndNoQtMarkup()
    {
        QTextDocument* document = newDocument(this);
        QTextCursor(document).insertText(QStringLiteral("Hello"));
        const QString html = exported(*document);
        // The opening div carries the page font taken from the document's default font, here Arial
        // 10 in black.
        QVERIFY2(html.startsWith(QLatin1String(
                     "<div style=\"font-family:'Arial';font-size:10pt;color:#000000;\">")),
                 qPrintable(html));
        // The paragraph's text ends directly in its closing div.
        QVERIFY(html.contains(QLatin1String(">Hello</div>")));
        for (const char* qtOnly : {"-qt-", "qrichtext", "<style", "white-space:pre-wrap", "<p "})
            QVERIFY2(!html.contains(QLatin1String(qtOnly)), qtOnly);
    }

    void characterFormats_data()
    {
        QTest::addColumn<QTextCharFormat>("format");
        QTest::addColumn<QString>("style");
        // Builds a QTextCharFormat by applying one change to a blank format, so each row differs
        // from the default in exactly one property.
        auto format = [](auto change) {
            QTextCharFormat f;
            change(f);
            return f;
        };
        QTest::newRow("bold") << format([](auto& f) { f.setFontWeight(QFont::Bold); })
                              << "font-weight:bold;";
        QTest::newRow("italic") << format([](auto& f) { f.setFontItalic(true); })
                                << "font-style:italic;";
        QTest::newRow("underline")
            << format([](auto& f) { f.setFontUnderline(true); }) << "text-decoration:underline;";
        QTest::newRow("size in points")
            << format([](auto& f) { f.setFontPointSize(14.5); }) << "font-size:14.5pt;";
        QTest::newRow("family") << format([](auto& f) {
            f.setFontFamilies(QStringList{QStringLiteral("Times New Roman")});
        }) << "font-family:'Times New Roman';";
        // The quote and semicolon are dropped from the family name: "A\";x" is written as 'Ax', so
        // it can neither end the style attribute nor add a declaration.
        QTest::newRow("a family cannot close the attribute")
            << format([](auto& f) { f.setFontFamilies(QStringList{QStringLiteral("A\";x")}); })
            << "font-family:'Ax';";
        QTest::newRow("text colour")
            << format([](auto& f) { f.setForeground(QColor(255, 0, 0)); }) << "color:#ff0000;";
        QTest::newRow("text background")
            << format([](auto& f) { f.setBackground(QColor(255, 255, 0)); })
            << "background-color:#ffff00;";
    }
    void characterFormats()
    {
        QFETCH(QTextCharFormat, format);
        QFETCH(QString, style);
        QTextDocument* document = newDocument(this);
        QTextCursor(document).insertText(QStringLiteral("styled"), format);
        // Each property set alone yields a span whose style holds just its own declaration.
        QVERIFY2(exported(*document).contains(
                     QStringLiteral("<span style=\"%1\">styled</span>").arg(style.toHtmlEscaped())),
                 qPrintable(exported(*document)));
    }

    void paragraphFormats_data()
    {
        QTest::addColumn<QTextBlockFormat>("format");
        QTest::addColumn<QString>("style");
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        QTextBlockFormat justified;
        justified.setAlignment(Qt::AlignJustify);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        QTextBlockFormat background;
        background.setBackground(QColor(0xcc, 0xff, 0xcc));
        QTest::newRow("centred") << centred << "text-align:center;";
        QTest::newRow("justified") << justified << "text-align:justify;";
        QTest::newRow("right") << right << "text-align:right;";
        QTest::newRow("background") << background << "background-color:#ccffcc;";
    }
    void paragraphFormats()
    {
        QFETCH(QTextBlockFormat, format);
        QFETCH(QString, style);
        QTextDocument* document = newDocument(this);
        QTextCursor cursor(document);
        cursor.setBlockFormat(format);
        cursor.insertText(QStringLiteral("words"));
        const QString html = exported(*document);
        // A paragraph style begins with its zero margins, followed by the declaration of the one
        // property set.
        QVERIFY2(html.contains(QStringLiteral("<div style=\"margin:0px 0px 0px 0px;") + style),
                 qPrintable(html));
    }

    // Blanks the editor shows are kept; markup characters are text.
    void textIsEscapedAndBlanksKept()
    {
        QTextDocument* document = newDocument(this);
        // In " a  <b>&\"c\" ", the leading and trailing blanks and the second of the two blanks
        // become &nbsp;, the single blank stays, <, > and & become entities, and double quotes
        // stay as they are in text.
        QTextCursor(document).insertText(QStringLiteral(" a  <b>&\"c\" "));
        const QString html = exported(*document);
        QVERIFY2(html.contains(QLatin1String(">&nbsp;a &nbsp;&lt;b&gt;&amp;\"c\"&nbsp;</div>")),
                 qPrintable(html));
    }

    void emptyParagraphKeepsItsLine()
    {
        QTextDocument* document = newDocument(this);
        QTextCursor cursor(document);
        cursor.insertText(QStringLiteral("a"));
        cursor.insertBlock();
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("b"));
        // From "a", an empty paragraph and "b", only the empty one is closed with a line break,
        // which keeps its height.
        QCOMPARE(exported(*document).count(QLatin1String("<br></div>")), 1);
    }

    // The paragraph just above a table is written when it holds text, and left out as the
    // table's mark when empty.
    void paragraphAboveTable_data()
    {
        QTest::addColumn<QString>("above");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("text") << "Above the table" << 1;
        // With no text, the first block stays empty before the table and is not written as a
        // paragraph.
        QTest::newRow("empty") << "" << 0;
    }
    void paragraphAboveTable()
    {
        QFETCH(QString, above);
        QFETCH(int, paragraphs);
        QTextDocument* document = newDocument(this);
        QTextCursor cursor(document);
        cursor.insertText(above);
        cursor.insertTable(1, 1);
        const QString html = exported(*document);
        // Everything before the first table tag; paragraph divs are counted there by their margin
        // style.
        const QString beforeTable = html.left(html.indexOf(QLatin1String("<table")));
        QCOMPARE(beforeTable.count(QLatin1String("<div style=\"margin")), paragraphs);
        if (!above.isEmpty())
            QVERIFY2(beforeTable.contains(u'>' + above + QLatin1String("</div>")),
                     qPrintable(html));
    }

    void links()
    {
        QTextDocument* document = newDocument(this);
        QTextCharFormat link;
        link.setAnchor(true);
        // The address holds an ampersand and double quotes so that their escaping in the href
        // attribute is checked.
        link.setAnchorHref(QStringLiteral("https://example.com/?a=1&b=\"2\""));
        link.setForeground(QColor(0, 0, 255));
        link.setFontUnderline(true);
        QTextCursor(document).insertText(QStringLiteral("site"), link);
        // A link becomes an a element carrying the run's own style, underline first, then colour.
        QVERIFY2(exported(*document).contains(
                     QLatin1String("<a href=\"https://example.com/?a=1&amp;b=&quot;2&quot;\" "
                                   "style=\"text-decoration:underline;color:#0000ff;\">site</a>")),
                 qPrintable(exported(*document)));
    }

    // Pictures keep their document names (the message pipeline turns them into cid:), carry
    // " border=0 " and the size the editor shows them at, and are never wider than the box
    // around them in a mail program that reads styles (in their own proportions).
    void pictures_data()
    {
        QTest::addColumn<QSize>("given");
        QTest::addColumn<QString>("size");
        QTest::newRow("own size") << QSize() << "width=40 height=30";
        QTest::newRow("given size") << QSize(20, 15) << "width=20 height=15";
        // Only the width is given: 80 on a 40 x 30 picture scales the height by 80 / 40 to 60.
        QTest::newRow("given width keeps the proportions") << QSize(80, 0) << "width=80 height=60";
    }
    void pictures()
    {
        QFETCH(QSize, given);
        QFETCH(QString, size);
        // The space and ampersand in the name check that src is HTML-escaped.
        const QString path = picture(QStringLiteral("a & b.png"), QSize(40, 30));
        QTextDocument* document = newDocument(this);
        QTextImageFormat format;
        format.setName(path);
        // Only the dimensions a row gives are set on the format; a missing one is left for the
        // exporter to work out.
        if (given.width() > 0)
            format.setWidth(given.width());
        if (given.height() > 0)
            format.setHeight(given.height());
        QTextCursor(document).insertImage(format);
        const QString html = exported(*document);
        QVERIFY2(html.contains(QStringLiteral("<img src=\"%1\" border=0 %2 alt=\"\" "
                                              "style=\"max-width:100%;height:auto;\">")
                                   .arg(path.toHtmlEscaped(), size)),
                 qPrintable(html));
    }

    void pictureOfUnknownSizeHasNoSize()
    {
        QTextDocument* document = newDocument(this);
        QTextImageFormat format;
        // The file does not exist, so no size can be read and the img gets neither size attributes
        // nor the max-width style.
        format.setName(QStringLiteral("images/missing.gif"));
        QTextCursor(document).insertImage(format);
        QVERIFY(exported(*document).contains(
            QLatin1String("<img src=\"images/missing.gif\" border=0 alt=\"\">")));
    }

    void lists_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("element");
        QTest::newRow("bullets")
            << int(QTextListFormat::ListDisc)
            << "<ul style=\"margin:0px;padding-left:40px;list-style-type:disc;\">";
        QTest::newRow("numbering")
            << int(QTextListFormat::ListDecimal)
            << "<ol style=\"margin:0px;padding-left:40px;list-style-type:decimal;\">";
    }
    void lists()
    {
        QFETCH(int, style);
        QFETCH(QString, element);
        QTextDocument* document = newDocument(this);
        QTextCursor cursor(document);
        cursor.insertText(QStringLiteral("before"));
        cursor.insertBlock();
        QTextListFormat list;
        list.setStyle(QTextListFormat::Style(style));
        cursor.createList(list);
        cursor.insertText(QStringLiteral("one"));
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("two"));
        // A block format without a list takes the cursor out of the list, so "after" follows it as
        // a plain paragraph.
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QStringLiteral("after"));
        const QString html = exported(*document);
        const qsizetype at = html.indexOf(element);
        QVERIFY2(at > 0, qPrintable(html));
        // "ul" or "ol", read from the expected opening tag.
        const QString tag = element.mid(1, 2);
        // The list element must be followed directly by its two items, its closing tag and the
        // next paragraph, each on its own line.
        const QRegularExpression items(
            QStringLiteral("^<%1 [^>]*>\\n<li [^>]*>one</li>\\n<li [^>]*>two</li>\\n</%1>\\n<div")
                .arg(tag));
        QVERIFY2(items.match(html.mid(at)).hasMatch(), qPrintable(html.mid(at)));
    }

    // A numbered list split by a paragraph or a table goes on counting in the editor; its second
    // part starts at the number the editor shows there.
    void numberingGoesOnAfterABreak_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("split by a paragraph") << "paragraph";
        QTest::newRow("split by a table") << "table";
    }
    void numberingGoesOnAfterABreak()
    {
        QFETCH(QString, between);
        QTextDocument* document = newDocument(this);
        QTextCursor cursor(document);
        QTextListFormat numbering;
        numbering.setStyle(QTextListFormat::ListDecimal);
        QTextList* list = cursor.createList(numbering);
        cursor.insertText(QStringLiteral("one"));
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("two"));
        // A block format without a list ends the list after "two", as in lists.
        cursor.insertBlock(QTextBlockFormat());
        if (between == u"table") {
            cursor.insertTable(1, 1);
            cursor.insertText(QStringLiteral("cell"));
            // insertTable leaves the cursor in the cell; moving to the end puts it in the block
            // after the table.
            cursor.movePosition(QTextCursor::End);
        } else {
            cursor.insertText(QStringLiteral("between"));
            cursor.insertBlock(QTextBlockFormat());
        }
        // The block after the break rejoins the same QTextList, so the editor numbers it after
        // "two".
        list->add(cursor.block());
        cursor.insertText(QStringLiteral("three"));
        const QTextBlock resumed = cursor.block();
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("four"));
        // One list of four items: one, two, three and four.
        QCOMPARE(list->count(), 4);
        QCOMPARE(resumed.textList(), list);

        const QString html = exported(*document);
        // Group 1 is the whole start attribute and group 2 its number, present only on an ol that
        // starts elsewhere than at the list's first number.
        static const QRegularExpression opening(QStringLiteral("<ol( start=(\\d+))? [^>]*>"));
        QList<QRegularExpressionMatch> parts;
        for (const QRegularExpressionMatch& match : opening.globalMatch(html))
            parts.append(match);
        QCOMPARE(parts.size(), 2);
        // The number the editor shows at the start of each part ("3."), and none for the first.
        const QString shown = list->itemText(resumed);
        QVERIFY2(shown.endsWith(u'.'), qPrintable(shown));
        QCOMPARE(list->itemText(document->begin()), QStringLiteral("1."));
        QVERIFY2(!parts[0].hasCaptured(1), qPrintable(html));
        // chopped(1) drops the dot, so an item shown as "3." must give start=3.
        QCOMPARE(parts[1].captured(2), shown.chopped(1));
        const QRegularExpression resumedItems(QStringLiteral(
            "<ol start=\\d+ [^>]*>\\n<li [^>]*>three</li>\\n<li [^>]*>four</li>\\n</ol>"));
        QVERIFY2(resumedItems.match(html).hasMatch(), qPrintable(html));
    }

    void horizontalLine()
    {
        QTextDocument* document = newDocument(this);
        QTextCursor cursor(document);
        QTextBlockFormat line;
        // The rule is a property of the block, not a character; its 100% length becomes the hr
        // width attribute.
        line.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                         QTextLength(QTextLength::PercentageLength, 100));
        cursor.setBlockFormat(line);
        const QString html = exported(*document);
        QVERIFY2(
            html.contains(QLatin1String("<hr width=\"100%\" style=\"border:none;border-top:1px "
                                        "solid #9f9f9f;height:0px;")),
            qPrintable(html));
    }

    // A table of a fixed width keeps it as an attribute (what Outlook's Word engine reads) and
    // is no wider than the window where styles are read; a table the editor floats (a design's
    // style "float") floats in both, by align and by its style; a centred or right-aligned one
    // keeps the automatic side margins that align gives it.
    void tableWidthAndFloat_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("style"); // after the page font
        QTest::addColumn<QString>("margin");
        QTest::newRow("fixed width, centred")
            << "<table width=\"600\" align=\"center\"><tr><td>x</td></tr></table>"
            << " width=600 align=center"
            << "width:calc(100%);max-width:600px;"
            << "0px auto 0px auto";
        QTest::newRow("fixed width, floating left")
            << "<table align=\"left\" width=\"320\" style=\"float:left; width:320px;\">"
               "<tr><td>x</td></tr></table>"
            << " width=320 align=left"
            << "float:left;width:calc(100%);max-width:320px;"
            << "0px 0px 0px 0px";
        QTest::newRow("floating right")
            << "<table style=\"float:right\"><tr><td>x</td></tr></table>"
            << " align=right"
            << "float:right;"
            << "0px 0px 0px 0px";
        QTest::newRow("whole width") << "<table width=\"100%\"><tr><td>x</td></tr></table>"
                                     << " width=\"100%\""
                                     << ""
                                     << "0px 0px 0px 0px";
        // Left alignment without a float writes no align attribute and no automatic margin.
        QTest::newRow("left, not floating")
            << "<table align=\"left\" width=\"50%\"><tr><td>x</td></tr></table>"
            << " width=\"50%\""
            << ""
            << "0px 0px 0px 0px";
        QTest::newRow("right, not floating")
            << "<table align=\"right\" width=\"50%\"><tr><td>x</td></tr></table>"
            << " width=\"50%\" align=right"
            << ""
            << "0px 0px 0px auto";
    }
    void tableWidthAndFloat()
    {
        QFETCH(QString, design);
        QFETCH(QString, attributes);
        QFETCH(QString, style);
        QFETCH(QString, margin);
        QTextDocument* document = newDocument(this);
        // The tables come from Qt's HTML parser, which sets the width, alignment and float that
        // the export reads.
        document->setHtml(design);
        const QString html = exported(*document);
        // After the fixed border, spacing and padding come the row's attributes; the style repeats
        // the page font, then holds the row's style and the margin.
        QVERIFY2(html.contains(QStringLiteral("<table border=0 cellspacing=2 cellpadding=0%1 "
                                              "style=\"font-family:'Arial';font-size:10pt;"
                                              "color:#000000;%2margin:%3;")
                                   .arg(attributes, style, margin)),
                 qPrintable(html));
    }

    // Merged cells span, the lines are single and every cell starts at the top, as in the
    // editor.
    void tableWithMergedCells()
    {
        QTextDocument* document = newDocument(this);
        QTextCursor cursor(document);
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderCollapse(true);
        format.setBorderBrush(QColor(0, 0, 0));
        format.setCellSpacing(0);
        format.setCellPadding(3);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        // A 3 x 3 table with a collapsed 1-pixel black border, no spacing, 3-pixel padding and the
        // full width.
        QTextTable* table = cursor.insertTable(3, 3, format);
        // Cell (0,0) spans two columns and cell (1,2) two rows.
        table->mergeCells(0, 0, 1, 2);
        table->mergeCells(1, 2, 2, 1);
        QTextTableCell coloured = table->cellAt(2, 0);
        QTextCharFormat cellFormat = coloured.format();
        cellFormat.setBackground(QColor(0x99, 0xcc, 0xff));
        coloured.setFormat(cellFormat);
        const QString html = exported(*document);
        QVERIFY2(html.contains(QLatin1String(
                     "<table border=1 cellspacing=0 cellpadding=3 width=\"100%\" "
                     "style=\"font-family:'Arial';font-size:10pt;color:#000000;"
                     "border-collapse:collapse;border:1px solid;border-color:#000000;")),
                 qPrintable(html));
        const QString line =
            QStringLiteral("border:1px solid;border-color:#000000;padding:3px 3px 3px 3px;");
        QCOMPARE(html.count(QLatin1String("<tr>")), 3);
        // Nine cells less the one each merge covers leaves 7 td elements over the 3 rows.
        QCOMPARE(html.count(QLatin1String("<td")), 7);
        QVERIFY(html.contains(QStringLiteral("<td colspan=2 valign=top style=\"%1\">").arg(line)));
        QVERIFY(html.contains(QStringLiteral("<td rowspan=2 valign=top style=\"%1\">").arg(line)));
        // The cell colour is written twice, as bgcolor and as background-color after the shared
        // line style.
        QVERIFY(html.contains(QStringLiteral("<td valign=top bgcolor=#99ccff style=\"%1"
                                             "background-color:#99ccff;\">")
                                  .arg(line)));
    }

    // A paragraph's character format is what Qt gives text typed into it later, not what its
    // text shows: a run shows its own format only.
    void runsShowOnlyTheirOwnFormat()
    {
        QTextDocument* document = newDocument(this);
        QTextCursor cursor(document);
        QTextCharFormat boldRed;
        boldRed.setFontWeight(QFont::Bold);
        boldRed.setForeground(QColor(255, 0, 0));
        cursor.insertText(QStringLiteral("Plan:"), boldRed);
        // The new paragraph takes bold red as its character format while its text is inserted
        // plain; the compare below confirms the paragraph keeps the bold.
        cursor.insertBlock(QTextBlockFormat(), boldRed);
        cursor.insertText(QStringLiteral("Plain text"), QTextCharFormat());
        QCOMPARE(document->lastBlock().charFormat().fontWeight(), int(QFont::Bold));
        const QString html = exported(*document);
        // The plain run is written with no span, so the paragraph's bold red does not reach it.
        QVERIFY2(html.contains(QLatin1String("<div style=\"margin:0px 0px 0px 0px;\">Plain "
                                             "text</div>")),
                 qPrintable(html));
    }

    // Background pictures of cells, tables and paragraphs are named where mail clients look for
    // them (the message pipeline turns the names into cid: parts), over their colour when one is
    // kept; the black of a picture brush is never sent, nor a picture without a name.
    void backgroundPictures_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QColor>("under");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cell") << "cell" << true << QColor()
                              << "<td valign=top background=\"%1\" style=\"padding:0px 0px 0px "
                                 "0px;background-image:url(&quot;%1&quot;);\">";
        QTest::newRow("cell over a colour")
            << "cell" << true << QColor(0x12, 0x34, 0x56)
            << "<td valign=top bgcolor=#123456 background=\"%1\" style=\"padding:0px 0px 0px "
               "0px;background-color:#123456;background-image:url(&quot;%1&quot;);\">";
        QTest::newRow("cell picture without a name") << "cell" << false << QColor()
                                                     << "<td valign=top style=\"padding:0px 0px "
                                                        "0px 0px;\">";
        QTest::newRow("table") << "table" << true << QColor() << " background=\"%1\" style=";
        QTest::newRow("paragraph")
            << "paragraph" << true << QColor()
            << "<div style=\"margin:0px 0px 0px 0px;background-image:url(&quot;%1&quot;);\">";
    }
    void backgroundPictures()
    {
        QFETCH(QString, where);
        QFETCH(bool, named);
        QFETCH(QColor, under);
        QFETCH(QString, expected);
        // The name holds double quotes so that its attribute form and its CSS url form, which
        // escape differently, can both be checked.
        const QString path = picture(QStringLiteral("tile \"1\".png"), QSize(8, 8));
        auto withPicture = [&](QTextFormat& format) {
            format.setBackground(QBrush(QImage(path)));
            if (named)
                format.setProperty(QTextFormat::BackgroundImageUrl, path);
            if (under.isValid())
                format.setProperty(mv::kColourUnderPictureProperty, under);
        };
        QTextDocument* document = newDocument(this);
        QTextCursor cursor(document);
        if (where == u"paragraph") {
            QTextBlockFormat paragraph;
            withPicture(paragraph);
            cursor.setBlockFormat(paragraph);
            cursor.insertText(QStringLiteral("words"));
        } else {
            QTextTableFormat tableFormat;
            tableFormat.setBorder(0);
            tableFormat.setCellPadding(0);
            // Only the table row puts the picture on the table format; the cell row sets it on the
            // cell after insertion.
            if (where == u"table")
                withPicture(tableFormat);
            QTextTable* table = cursor.insertTable(1, 1, tableFormat);
            if (where == u"cell") {
                QTextTableCell cell = table->cellAt(0, 0);
                QTextCharFormat cellFormat = cell.format();
                withPicture(cellFormat);
                cell.setFormat(cellFormat);
            }
        }
        const QString html = exported(*document);
        // In the CSS url the quotes are backslash-escaped before HTML escaping: tile "1".png gives
        // tile \&quot;1\&quot;.png there, but tile &quot;1&quot;.png in an attribute.
        QString name = path;
        name.replace(u'"', QLatin1String("\\\""));
        // %1 takes the HTML-escaped path everywhere; the replace then swaps the copy inside
        // url(&quot; for the backslash-escaped name.
        QVERIFY2(html.contains(expected.arg(path.toHtmlEscaped(), name.toHtmlEscaped())
                                   .replace(QLatin1String("url(&quot;") + path.toHtmlEscaped(),
                                            QLatin1String("url(&quot;") + name.toHtmlEscaped())),
                 qPrintable(html));
        // The check covers the output of every row, whatever colour it keeps.
        QVERIFY2(!html.contains(QLatin1String("#000000;background")) &&
                     !html.contains(QLatin1String("bgcolor=#000000")),
                 qPrintable(html));
    }

    // Through the message pipeline: a cell's picture of the design becomes a part that the
    // cell names by cid: in both its forms; a picture that is not sent leaves no background at
    // all (no black, no broken reference).
    void cellPictureTravels_data()
    {
        QTest::addColumn<bool>("placed");
        QTest::newRow("the design's picture") << true;
        QTest::newRow("a picture that is not sent") << false;
    }
    void cellPictureTravels()
    {
        QFETCH(bool, placed);
        QTemporaryDir working;
        // Creates images/cell.png in the working folder so that the design's relative name
        // resolves against the document's base URL.
        QVERIFY(QDir(working.path()).mkpath(QStringLiteral("images")));
        QImage tile(8, 8, QImage::Format_RGB32);
        tile.fill(Qt::green);
        QVERIFY(tile.save(working.filePath(QStringLiteral("images/cell.png"))));
        QTextDocument* document = newDocument(this);
        // The trailing slash makes relative names resolve inside the folder rather than beside it.
        document->setBaseUrl(QUrl::fromLocalFile(working.path() + u'/'));
        document->setHtml(
            QStringLiteral("<table><tr><td background=\"images/cell.png\">on the picture</td>"
                           "</tr></table>"));
        mv::MessageBodyInput input;
        // The export is wrapped in a whole HTML page before it goes to writeMessageBody.
        input.html =
            QStringLiteral("<html><body>") + exported(*document) + QStringLiteral("</body></html>");
        input.workingFolder = working.path();
        if (placed)
            input.pictures.append({QStringLiteral("images/cell.png"), {}, {}});
        const mv::Result<mv::MessageBody> body = mv::writeMessageBody(input);
        QVERIFY2(body, qPrintable(body ? QString() : body.error()));
        QFile file(body->file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString sent = QString::fromUtf8(file.readAll());
        // Only the output from the first cell on is inspected.
        const QString cell = sent.mid(sent.indexOf(QLatin1String("<td")));
        // Whether sent or not, the cell holds no colour, no black and no local picture name,
        // neither in quotes nor after a semicolon.
        QVERIFY2(!cell.contains(QLatin1String("bgcolor")) &&
                     !cell.contains(QLatin1String("#000000")) &&
                     !cell.contains(QLatin1String("\"images/")) &&
                     !cell.contains(QLatin1String(";images/")),
                 qPrintable(cell));
        if (placed) {
            QCOMPARE(body->pictures.size(), 1);
            // The sent picture is named by cid: both in the background attribute and in the CSS
            // url.
            QVERIFY2(cell.contains(QLatin1String("background=\"cid:")), qPrintable(cell));
            QVERIFY2(cell.contains(QLatin1String("background-image:url(&quot;cid:")),
                     qPrintable(cell));
        } else {
            QCOMPARE(body->pictures.size(), 0);
            // A picture left out of the message leaves neither background form behind.
            QVERIFY2(!cell.contains(QLatin1String("background=")) &&
                         !cell.contains(QLatin1String("url(")),
                     qPrintable(cell));
        }
    }

    // Headings of a design's HTML keep the sizes the editor gives them.
    void headingSizes_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("size");
        QTest::newRow("h1") << "<h1>Title</h1>"
                            << "font-size:20pt;font-weight:bold;";
        QTest::newRow("h2") << "<h2>Title</h2>"
                            << "font-size:15pt;font-weight:bold;";
        QTest::newRow("h3") << "<h3>Title</h3>"
                            << "font-size:12pt;font-weight:bold;";
        QTest::newRow("font size=1") << "<p><font size=1>Title</font></p>"
                                     << "font-size:7pt;";
    }
    void headingSizes()
    {
        QFETCH(QString, html);
        QFETCH(QString, size);
        QTextDocument* document = newDocument(this);
        // The parser gives headings and font sizes their sizes, which the export writes into the
        // span style.
        document->setHtml(html);
        QVERIFY2(exported(*document).contains(
                     QStringLiteral("<span style=\"%1\">Title</span>").arg(size)),
                 qPrintable(exported(*document)));
    }

    // The page background is kept on the document for the frame of the message.
    void pageBackground_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("withPicture");
        QTest::newRow("none") << QColor() << false;
        QTest::newRow("colour") << QColor(0xff, 0xff, 0xcc) << false;
        QTest::newRow("picture") << QColor() << true;
        QTest::newRow("picture over colour") << QColor(0, 0, 128) << true;
    }
    void pageBackground()
    {
        QFETCH(QColor, colour);
        QFETCH(bool, withPicture);
        QTextDocument* document = newDocument(this);
        // The picture name is a real file, which is also loaded as the image passed to the setter.
        const mv::PageBackground wanted{
            colour, withPicture ? picture(QStringLiteral("tile.png"), QSize(8, 8)) : QString()};
        mv::setDocumentPageBackground(*document, wanted,
                                      withPicture ? QImage(wanted.picture) : QImage());
        // Reading back gives the same colour and picture name that were set.
        QCOMPARE(mv::documentPageBackground(*document), wanted);
        // What the editor's "no background" does clears both.
        QTextFrameFormat page = document->rootFrame()->frameFormat();
        // Clears the background of the root frame's format.
        page.clearBackground();
        document->rootFrame()->setFrameFormat(page);
        QCOMPARE(mv::documentPageBackground(*document), mv::PageBackground());
    }
};

// QTEST_MAIN creates an application object for the document and image tests.
QTEST_MAIN(TestDocumentHtml)
#include "tst_DocumentHtml.moc"
