#include "editor/EditorActions.h"
#include "mail/export/PageBackground.h"
#include "tests/support/ChromiumScreenshot.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/ExportedPage.h"
#include "tests/support/PagePixels.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>

// Formatting cases the editor shows one way and a mail client could show another: each message
// is shown by the editor as the composer shows it and, exported, by headless Chromium as a mail
// client would. In both pictures every line of text must have the same colours and about the
// same weight and height, and every coloured or pictured area the same place and size.

using Action = mv::EditorActions::Action;
using testsupport::openColourPicker;
using testsupport::pickSwatch;

namespace {

constexpr int kPageWidth = 640;
constexpr int kPageMargin = 5;

const QColor kRed(0xff, 0x00, 0x00);
const QColor kCell(0x99, 0xcc, 0xff);
const QColor kCellPicture(0xff, 0x99, 0x00);  // the tile of a cell's background picture
const QColor kTablePicture(0x66, 0xcc, 0x66); // a table's
const QColor kParagraphPicture(0xcc, 0x99, 0xff);
const QColor kPagePicture(0xee, 0xee, 0xaa);

using testsupport::exactly;
using testsupport::PixelTest;
using testsupport::regionOf;
using Region = testsupport::PixelRegion;

// How near a colour must be to count in this test's pictures.
const PixelTest reddish = testsupport::reddish(170, 110);
const PixelTest bluish = testsupport::bluish(170, 110);
const PixelTest dark = testsupport::dark(110);

// The lines of text: runs of rows that hold ink (dark, red or blue pixels, the faint edges of
// strokes included), top to bottom.
QList<QRect> textLines(const QImage& image)
{
    const PixelTest ink = [](QRgb p) {
        return (qRed(p) < 160 && qGreen(p) < 160 && qBlue(p) < 160) || reddish(p) || bluish(p);
    };
    QList<QRect> lines;
    int start = -1;
    for (int y = 0; y <= image.height(); ++y) {
        bool any = false;
        if (y < image.height()) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width() && !any; ++x)
                any = ink(line[x]);
        }
        if (any && start < 0)
            start = y;
        if (!any && start >= 0) {
            lines.append(QRect(0, start, image.width(), y - start));
            start = -1;
        }
    }
    return lines;
}

QString describe(const Region& region)
{
    const QRect& r = region.bounds;
    return QStringLiteral("%1,%2 %3x%4 (%5 px)")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(region.pixels);
}

// The page frame of the body, as the composer sends it.
QString pageHtml(const QTextDocument& document)
{
    return testsupport::exportedPageHtml(document, kPageMargin);
}

} // namespace

class TestExportRendering : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_chromium;

    QString tile(const QString& name, const QColor& colour)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_folder.filePath(name);
        if (!image.save(path))
            qWarning("cannot write %s", qPrintable(path));
        return path;
    }

    QImage chromiumScreenshot(const QString& page, int height)
    {
        return testsupport::chromiumScreenshot(m_chromium, page, kPageWidth, height,
                                               m_folder.filePath(QStringLiteral("browser.png")));
    }

    // The message of each case, made as a user makes it in the composer where a user can, and
    // from template HTML where a design brings it.
    void write(const QString& which, QTextEdit& editor, mv::EditorActions& actions)
    {
        auto type = [&](const QString& text) { QTest::keyClicks(&editor, text); };
        auto enter = [&] { QTest::keyClick(&editor, Qt::Key_Return); };
        QTextDocument& document = *editor.document();
        if (which == u"runs after styled runs") {
            // Blank message; "Plan:" in bold red; Enter; Bullets; "one"; Enter, Enter; "Plain
            // text".
            actions.action(Action::Bold)->trigger();
            actions.action(Action::TextColour)->trigger();
            QVERIFY(pickSwatch(kRed));
            QTRY_VERIFY(!openColourPicker());
            type(QStringLiteral("Plan:"));
            enter();
            actions.action(Action::Bullets)->trigger();
            type(QStringLiteral("one"));
            enter();
            enter();
            if (editor.textCursor().currentList())
                actions.action(Action::Bullets)->trigger();
            type(QStringLiteral("Plain text"));
            const QTextBlock last = document.lastBlock();
            QCOMPARE(last.text(), QStringLiteral("Plain text"));
            QVERIFY(!last.textList());
            // What the editor keeps for the paragraph is not what it shows of its text.
            QCOMPARE(last.charFormat().fontWeight(), int(QFont::Bold));
            QCOMPARE(last.begin().fragment().charFormat().fontWeight(), int(QFont::Normal));
        } else if (which == u"list ending in plain paragraphs") {
            type(QStringLiteral("Before the list"));
            enter();
            actions.action(Action::Numbering)->trigger();
            actions.action(Action::Bold)->trigger();
            type(QStringLiteral("first step"));
            enter();
            type(QStringLiteral("second step"));
            enter();
            actions.action(Action::Numbering)->trigger();
            actions.action(Action::Bold)->trigger();
            type(QStringLiteral("A plain paragraph after the list"));
            enter();
            type(QStringLiteral("And one more"));
            QVERIFY(!document.lastBlock().textList());
        } else if (which == u"nested tables") {
            editor.setHtml(QStringLiteral(
                "<p>Outer table:</p>"
                "<table border=1 cellspacing=0 cellpadding=4 width=\"100%\"><tr>"
                "<td width=\"40%\">left cell</td><td width=\"60%\">right cell"
                "<table border=1 cellspacing=0 cellpadding=3><tr><td bgcolor=#99ccff>inner "
                "blue</td><td><font color=#ff0000>inner red</font></td></tr></table>"
                "</td></tr></table><p>After the tables</p>"));
        } else if (which == u"cells with background pictures") {
            // A design's cell picture (what Qt reads of background=), and a table and a
            // paragraph with a picture as the editor keeps one: the brush it paints and the
            // picture's name.
            const QString cellPicture = tile(QStringLiteral("cell.png"), kCellPicture);
            editor.setHtml(QStringLiteral("<p>Cells:</p><table border=0 cellspacing=4 "
                                          "cellpadding=6><tr><td background=\"%1\">Text on a "
                                          "picture</td><td>plain cell</td></tr></table>")
                               .arg(cellPicture.toHtmlEscaped()));
            QTextCursor cursor(&document);
            cursor.movePosition(QTextCursor::End);
            cursor.insertBlock();
            cursor.insertText(QStringLiteral("Table:"));
            const QString tablePicture = tile(QStringLiteral("table.png"), kTablePicture);
            QTextTableFormat tableFormat;
            tableFormat.setBorder(0);
            tableFormat.setCellPadding(6);
            tableFormat.setBackground(QBrush(QImage(tablePicture)));
            tableFormat.setProperty(QTextFormat::BackgroundImageUrl, tablePicture);
            QTextTable* table = cursor.insertTable(1, 2, tableFormat);
            table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("table one"));
            table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("table two"));
            cursor.movePosition(QTextCursor::End);
            cursor.insertBlock();
            const QString paragraphPicture =
                tile(QStringLiteral("paragraph.png"), kParagraphPicture);
            QTextBlockFormat paragraph;
            paragraph.setBackground(QBrush(QImage(paragraphPicture)));
            paragraph.setProperty(QTextFormat::BackgroundImageUrl, paragraphPicture);
            cursor.insertBlock(paragraph);
            cursor.insertText(QStringLiteral("A paragraph on a picture"));
            cursor.insertBlock(QTextBlockFormat());
            cursor.insertText(QStringLiteral("After"));
        } else if (which == u"page background picture") {
            editor.setHtml(QStringLiteral("<p>Words on the page's picture</p>"));
            mv::setDocumentPageBackground(
                document,
                {QColor(0xff, 0xff, 0xff), tile(QStringLiteral("page.png"), kPagePicture)},
                QImage(m_folder.filePath(QStringLiteral("page.png"))));
        } else if (which == u"links") {
            editor.setHtml(QStringLiteral("<p>A design's <a href=\"https://example.com/a\">link "
                                          "here</a> and text after it</p>"));
            QTextCursor cursor(&document);
            cursor.movePosition(QTextCursor::End);
            cursor.insertBlock();
            cursor.insertText(QStringLiteral("A link without colour: "));
            // The editor shows a link in the colour its run gives it, none here.
            QTextCharFormat bare;
            bare.setAnchor(true);
            bare.setAnchorHref(QStringLiteral("https://example.com/b"));
            cursor.insertText(QStringLiteral("plain link"), bare);
            cursor.insertText(QStringLiteral(" and on"), QTextCharFormat());
        } else if (which == u"headings from template HTML") {
            editor.setHtml(QStringLiteral("<h1>Main heading</h1><h2>Second heading</h2><h3>Third "
                                          "heading</h3><p>Body text under them</p>"));
        } else {
            QFAIL(qPrintable(which));
        }
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QString why;
        m_chromium = testsupport::usableChromium(m_folder.path(), &why);
        if (m_chromium.isEmpty())
            QSKIP(qPrintable(why + QStringLiteral(": the exported HTML cannot be compared with the "
                                                  "editor")));
    }

    void formatting_data()
    {
        QTest::addColumn<QString>("which");
        for (const char* which :
             {"runs after styled runs", "list ending in plain paragraphs", "nested tables",
              "cells with background pictures", "page background picture", "links",
              "headings from template HTML"})
            QTest::newRow(which) << QString::fromLatin1(which);
    }
    void formatting()
    {
        QFETCH(QString, which);
        QTextEdit editor;
        mv::EditorActions actions;
        testsupport::styleAsMessagePage(editor, QSize(kPageWidth, 600), kPageMargin);
        actions.setEditor(&editor);
        editor.show();
        editor.activateWindow();
        editor.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        write(which, editor, actions);
        if (QTest::currentTestFailed())
            return;

        const int height = int(editor.document()->size().height()) + 30;
        editor.resize(kPageWidth, height);
        editor.setCursorWidth(0);
        editor.moveCursor(QTextCursor::Start);
        QApplication::processEvents();
        const QImage shown =
            editor.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString page = m_folder.filePath(QStringLiteral("message.htm"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pageHtml(*editor.document()).toUtf8());
        file.close();
        const QImage browser = chromiumScreenshot(page, height);
        QVERIFY2(!browser.isNull(), "chromium made no screenshot");
        const QString stem =
            QStringLiteral(TEST_BINARY_DIR "/export-") + QString(which).replace(u' ', u'-');
        shown.save(stem + QStringLiteral("-editor.png"));
        browser.save(stem + QStringLiteral("-browser.png"));
        QFile::remove(stem + QStringLiteral(".htm"));
        QFile::copy(page, stem + QStringLiteral(".htm"));
        QCOMPARE(browser.size(), shown.size());
        compareAreas(shown, browser);
        compareLines(shown, browser);
    }

  private:
    // Every colour a case uses covers about the same area in the same place in both pictures:
    // text colours (a bold red run that turns up again further down has twice the red) and the
    // areas of colours and pictures (a picture sent as black has none of its own colour).
    void compareAreas(const QImage& editor, const QImage& browser)
    {
        struct Colour
        {
            const char* name;
            PixelTest test;
            bool text; // anti-aliased strokes: compared more loosely than areas
        };
        const Colour colours[] = {
            {"dark text", dark, true},
            {"red text", reddish, true},
            {"blue text", bluish, true},
            {"cell colour", exactly(kCell), false},
            {"cell picture", exactly(kCellPicture), false},
            {"table picture", exactly(kTablePicture), false},
            {"paragraph picture", exactly(kParagraphPicture), false},
            {"page picture", exactly(kPagePicture), false},
        };
        for (const Colour& colour : colours) {
            const Region inEditor = regionOf(editor, colour.test);
            const Region inBrowser = regionOf(browser, colour.test);
            const QString what =
                QStringLiteral("%1: editor %2, browser %3")
                    .arg(QLatin1String(colour.name), describe(inEditor), describe(inBrowser));
            qInfo("%s", qPrintable(what));
            if (inEditor.pixels < 20 && inBrowser.pixels < 20)
                continue;
            QVERIFY2(inEditor.pixels >= 20 && inBrowser.pixels >= 20, qPrintable(what));
            const double ratio = double(std::min(inEditor.pixels, inBrowser.pixels)) /
                                 double(std::max(inEditor.pixels, inBrowser.pixels));
            QVERIFY2(ratio >= (colour.text ? 0.6 : 0.8), qPrintable(what));
            const int tolerance = colour.text ? 12 : 8;
            const QRect a = inEditor.bounds;
            const QRect b = inBrowser.bounds;
            QVERIFY2(std::abs(a.left() - b.left()) <= tolerance &&
                         std::abs(a.top() - b.top()) <= tolerance + a.top() / 20 &&
                         std::abs(a.right() - b.right()) <= tolerance * 4 &&
                         std::abs(a.bottom() - b.bottom()) <= tolerance + a.bottom() / 20,
                     qPrintable(what));
        }
    }

    // Line by line: as many lines of text, each of about the same height (its font size) and
    // with about as much ink of each colour (its weight and colour).
    void compareLines(const QImage& editor, const QImage& browser)
    {
        const QList<QRect> inEditor = textLines(editor);
        const QList<QRect> inBrowser = textLines(browser);
        QStringList seen;
        for (qsizetype i = 0; i < std::max(inEditor.size(), inBrowser.size()); ++i) {
            const QRect a = inEditor.value(i);
            const QRect b = inBrowser.value(i);
            seen << QStringLiteral("%1+%2 / %3+%4")
                        .arg(a.y())
                        .arg(a.height())
                        .arg(b.y())
                        .arg(b.height());
        }
        qInfo("lines (editor / browser): %s", qPrintable(seen.join(QStringLiteral(", "))));
        QCOMPARE(inBrowser.size(), inEditor.size());
        for (qsizetype i = 0; i < inEditor.size(); ++i) {
            const QRect a = inEditor[i];
            const QRect b = inBrowser[i];
            const QString where = QStringLiteral("line %1: editor %2+%3, browser %4+%5")
                                      .arg(i)
                                      .arg(a.y())
                                      .arg(a.height())
                                      .arg(b.y())
                                      .arg(b.height());
            QVERIFY2(std::abs(a.height() - b.height()) <= 3 + a.height() / 5, qPrintable(where));
            QVERIFY2(std::abs(a.y() - b.y()) <= 8 + a.y() / 20, qPrintable(where));
            for (const auto& [name, test] : {std::pair<const char*, PixelTest>{"dark", dark},
                                             {"red", reddish},
                                             {"blue", bluish}}) {
                const qint64 e = regionOf(editor, test, a).pixels;
                const qint64 w = regionOf(browser, test, b).pixels;
                const QString ink =
                    where +
                    QStringLiteral(", %1 ink %2 / %3").arg(QLatin1String(name)).arg(e).arg(w);
                if (e < 15 && w < 15)
                    continue;
                QVERIFY2(std::min(e, w) >= 0.7 * std::max(e, w), qPrintable(ink));
            }
        }
    }
};

QTEST_MAIN(TestExportRendering)
#include "tst_ExportRendering.moc"
