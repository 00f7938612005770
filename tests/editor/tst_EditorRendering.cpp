/*
 * Writes one message with the editor's commands and checks that the editor and headless Chromium
 * draw it alike. initTestCase finds a usable Chromium or skips the test. editorAndBrowserAgree
 * builds the document step by step on a local QTextEdit, through helpers that use m_editor and
 * m_actions. It then grabs the editor's viewport and a Chromium screenshot of the exported page at
 * the same size. compare checks the page colour at the corners, then the bounding boxes of
 * coloured features, then hands over to compareRule and compareTableGrid, which find lines as runs
 * of rows and columns of one colour.
 */
#include "editor/EditorActions.h"
#include "tests/support/ChromiumScreenshot.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/ExportedPage.h"
#include "tests/support/PagePixels.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDir>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextTable>

// A message written with every command of the editor, shown by the editor and, exported, by
// headless Chromium as a mail client would show it: the two pictures must agree in what a
// reader sees (colours, where things are, the table's grid), not pixel for pixel.

using Action = mv::EditorActions::Action;
using testsupport::answerDialog;
using testsupport::answerPictureDialog;
using testsupport::openColourPicker;
using testsupport::pickSwatch;

namespace {

// Width of both pictures: the editor is styled and resized to it and the Chromium window is shot
// at it, so pixel coordinates from the two can be compared directly.
constexpr int kPageWidth = 640;
// The same margin goes to the editor's styling and to the exported page, and the line scans start
// inside it on both images.
constexpr int kPageMargin = 5;

// Checked at two corners of both pictures, so no feature may reach those corners.
const QColor kPage(0xff, 0xff, 0xcc);
const QColor kMarker(0xff, 0xff, 0x00);
const QColor kParagraph(0xcc, 0xff, 0xcc);
const QColor kCell(0x99, 0xcc, 0xff);
// The picture is compared with zero width and height tolerance, so both renderings must draw the
// 120 x 60 file at its own size.
const QColor kPicture(0xff, 0x00, 0xff);
// compareRule needs exactly one run of rows in this colour spanning 95% of the page, in each
// picture.
const QColor kRule(0x9f, 0x9f, 0x9f);

using testsupport::boundsOf;
using testsupport::exactly;
using testsupport::PixelTest;

// How near a colour must be to count in this test's pictures.
const PixelTest reddish = testsupport::reddish(180, 90);
const PixelTest bluish = testsupport::bluish(180, 70);
// Matches the title and the table's lines alike; compare and compareTableGrid limit it to a region
// for that reason.
const PixelTest dark = testsupport::dark(60);

// Rows where at least `share` of the row within [left, right] passes: the tops of runs of such
// rows.
QList<int> horizontalLines(const QImage& image, const PixelTest& test, int left, int right,
                           double share, QRect within)
{
    QList<int> lines;
    bool inLine = false;
    // Only the rows are clamped to the image; left and right are used as given and must lie within
    // its width.
    within &= image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        // Reads each scan line as QRgb, so the image must have 32 bits per pixel.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int count = 0;
        for (int x = left; x <= right; ++x)
            count += test(line[x]) ? 1 : 0;
        // With left 5 and right 634 there are 630 columns, and a share of 0.95 needs at least 599
        // passing pixels.
        const bool full = count >= share * (right - left + 1);
        // Only the first row of a run is recorded, so a line two pixels thick yields one entry.
        if (full && !inLine)
            lines.append(y);
        inLine = full;
    }
    return lines;
}

// The x positions where runs of passing pixels start along row y.
QList<int> crossings(const QImage& image, const PixelTest& test, int y, int left, int right)
{
    QList<int> starts;
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    bool inRun = false;
    for (int x = left; x <= right; ++x) {
        const bool hit = test(line[x]);
        // A one-pixel line at x 5 and a stroke over x 20 to 22 give the starts 5 and 20.
        if (hit && !inRun)
            starts.append(x);
        inRun = hit;
    }
    return starts;
}

// Only for log messages: {3, 40, 77} becomes "3,40,77".
QString joined(const QList<int>& numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts.append(QString::number(n));
    return texts.join(QLatin1Char(','));
}

// The page frame of the body, as the message is sent.
QString pageHtml(const QTextDocument& document)
{
    // The same margin the editor was styled with, so both lay the text out in the same width.
    return testsupport::exportedPageHtml(document, kPageMargin);
}

} // namespace

class TestEditorRendering : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // Path of the Chromium to use; left empty when none is usable, and then the test case is
    // skipped.
    QString m_chromium;
    // Both pointers are set only inside editorAndBrowserAgree, to objects on its stack, and every
    // helper below depends on them.
    QTextEdit* m_editor = nullptr;
    mv::EditorActions* m_actions = nullptr;

    QAction* command(Action which) { return m_actions->action(which); }

    void type(const QString& text) { QTest::keyClicks(m_editor, text); }
    void enter() { QTest::keyClick(m_editor, Qt::Key_Return); }

    // Selects the text `words` in the paragraph being written last.
    void selectWords(const QString& words)
    {
        // Searches only the caret's block and takes the first match: in "Red words next to a
        // yellow marker." the selection for "yellow marker" runs from the block's position plus 20
        // to plus 33.
        const QTextBlock block = m_editor->textCursor().block();
        const qsizetype at = block.text().indexOf(words);
        QVERIFY2(at >= 0, qPrintable(words));
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + int(at));
        cursor.setPosition(block.position() + int(at + words.size()), QTextCursor::KeepAnchor);
        m_editor->setTextCursor(cursor);
    }

    void toEnd() { m_editor->moveCursor(QTextCursor::End); }

    void pickColour(Action which, const QColor& colour)
    {
        // The picker stays open after trigger returns, so the swatch is chosen in it.
        command(which)->trigger();
        QVERIFY(pickSwatch(colour));
        // Waits until the picker has closed so the next command does not find it still open.
        QTRY_VERIFY(!openColourPicker());
    }

    QImage chromiumScreenshot(const QString& page, int height)
    {
        // The window size equals the editor's, which compare requires; the shot is written into
        // the temporary folder.
        return testsupport::chromiumWindowShot(m_chromium, page, QSize(kPageWidth, height),
                                               m_folder.filePath(QStringLiteral("browser.png")));
    }

  private slots:
    void initTestCase()
    {
        QString why;
        // `why` receives the reason when no Chromium is found, and it is shown in the skip
        // message.
        m_chromium = testsupport::usableChromium(m_folder.path(), &why);
        if (m_chromium.isEmpty())
            QSKIP(qPrintable(why + QStringLiteral(": the exported HTML cannot be compared with the "
                                                  "editor")));
    }

    void editorAndBrowserAgree()
    {
        QTextEdit editor;
        mv::EditorActions actions;
        m_editor = &editor;
        m_actions = &actions;
        // Styled 1400 pixels tall only while writing; the editor is resized to the document's
        // height before the pictures are taken.
        testsupport::styleAsMessagePage(editor, QSize(kPageWidth, 1400), kPageMargin);
        actions.setEditor(&editor);
        editor.show();
        editor.activateWindow();
        editor.setFocus();
        // The key clicks below reach the editor only once its window is shown and focused.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        // A title: bold, large, centred.
        type(QStringLiteral("Summer Photos"));
        selectWords(QStringLiteral("Summer Photos"));
        command(Action::Bold)->trigger();
        actions.applyFontPointSize(20);
        command(Action::AlignCentre)->trigger();
        toEnd();
        // The new paragraph starts with the title's formatting, so alignment, bold and size are
        // set back for it.
        enter();
        command(Action::AlignLeft)->trigger();
        command(Action::Bold)->trigger();
        actions.applyFontPointSize(10);

        type(QStringLiteral("Red words next to a yellow marker."));
        selectWords(QStringLiteral("Red words"));
        pickColour(Action::TextColour, QColor(0xff, 0, 0));
        selectWords(QStringLiteral("yellow marker"));
        pickColour(Action::TextBackgroundColour, kMarker);
        toEnd();
        command(Action::RemoveFormatting)->trigger();
        enter();

        type(QStringLiteral("A green paragraph on the right."));
        // Paragraph colour and alignment act on the caret's paragraph, which is still the one just
        // typed.
        pickColour(Action::ParagraphColour, kParagraph);
        command(Action::AlignRight)->trigger();
        enter();
        // The new paragraph takes no colour: the no-colour button of the picker.
        command(Action::ParagraphColour)->trigger();
        QTest::mouseClick(openColourPicker()->findChild<QAbstractButton*>("bNoColor"),
                          Qt::LeftButton);
        // Set on the empty paragraph before typing, and the text is long enough to wrap at 640
        // pixels, so justification shows.
        command(Action::Justify)->trigger();
        type(QStringLiteral("Justified text fills its lines from edge to edge, the way a book "
                            "sets its pages, so this paragraph needs to run over more than one "
                            "line of the page to show it."));
        enter();
        command(Action::AlignLeft)->trigger();

        type(QStringLiteral("first bullet"));
        enter();
        type(QStringLiteral("second bullet"));
        // The anchor stays at the end of "second bullet" and the caret moves to the start of the
        // previous paragraph, so Bullets acts on both lines.
        QTextCursor bullets = editor.textCursor();
        bullets.setPosition(editor.textCursor().block().previous().position(),
                            QTextCursor::KeepAnchor);
        editor.setTextCursor(bullets);
        command(Action::Bullets)->trigger();
        toEnd();
        enter();
        // Bullets is triggered again on the new paragraph before Numbering, so the numbered list
        // starts from it rather than from the bulleted one.
        command(Action::Bullets)->trigger();
        command(Action::Numbering)->trigger();
        type(QStringLiteral("first step"));
        enter();
        type(QStringLiteral("second step"));
        enter();
        // Triggered on the empty paragraph after "second step", so the link line that follows is
        // not numbered.
        command(Action::Numbering)->trigger();

        type(QStringLiteral("Visit our site today."));
        selectWords(QStringLiteral("our site"));
        // The handler is armed before the command, since the dialog is opened by trigger and the
        // test must answer it from within.
        answerDialog(QStringLiteral("HyperlinkDialog"), [](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("eLinkTarget"))
                ->setText(QStringLiteral("www.example.com"));
            static_cast<QDialog*>(dialog)->accept();
        });
        command(Action::InsertHyperlink)->trigger();
        toEnd();
        enter();

        type(QStringLiteral("Serif words, then italic and underlined ones."));
        selectWords(QStringLiteral("Serif words"));
        // Named, not taken from the machine's list, so that every machine draws the same.
        const QString serif = QStringLiteral("DejaVu Serif");
        // A missing font fails the test instead of skipping it, and the message names what
        // provides it.
        QVERIFY2(QFontDatabase::families().contains(serif), "fonts-dejavu-core (scripts/deps)");
        answerDialog(QStringLiteral("FontDialog"), [serif](QWidget* dialog) {
            static_cast<QFontDialog*>(dialog)->setCurrentFont(QFont(serif, 12));
            static_cast<QDialog*>(dialog)->accept();
        });
        command(Action::Font)->trigger();
        selectWords(QStringLiteral("italic and underlined"));
        command(Action::Italic)->trigger();
        command(Action::Underline)->trigger();
        toEnd();
        command(Action::RemoveFormatting)->trigger();
        enter();

        // Clipboard and undo: a word copied and pasted, the paste undone and redone.
        type(QStringLiteral("Copy me "));
        // The space stays out of the copy, so pasting at the end gives "Copy me Copy me".
        selectWords(QStringLiteral("Copy me"));
        command(Action::Copy)->trigger();
        toEnd();
        command(Action::Paste)->trigger();
        QCOMPARE(editor.textCursor().block().text(), QString("Copy me Copy me"));
        command(Action::Undo)->trigger();
        QCOMPARE(editor.textCursor().block().text(), QString("Copy me "));
        command(Action::Redo)->trigger();
        QCOMPARE(editor.textCursor().block().text(), QString("Copy me Copy me"));
        // Matches at 0 and takes the first "Copy me " with its space, so the cut leaves "Copy me"
        // before the horizontal line is added.
        selectWords(QStringLiteral("Copy me "));
        command(Action::Cut)->trigger();
        toEnd();
        command(Action::InsertHorizontalLine)->trigger();

        // A picture, centred on its own line.
        const QString picture = m_folder.filePath(QStringLiteral("magenta.png"));
        // Drawn as one solid magenta area whose bounds compare finds exactly.
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(kPicture);
        QVERIFY(image.save(picture));
        // Centring is set before inserting, so the picture's paragraph is centred; after Enter the
        // next one goes back to the left.
        command(Action::AlignCentre)->trigger();
        answerPictureDialog(picture);
        command(Action::InsertPicture)->trigger();
        enter();
        command(Action::AlignLeft)->trigger();

        // A table worked on with every table command: 3 x 3, a row and a column more and
        // fewer, merged and split cells, a coloured cell, a row above and a column on the left.
        answerDialog(QStringLiteral("InsertTableDialog"), [](QWidget* dialog) {
            dialog->findChild<QSpinBox*>(QStringLiteral("seRows"))->setValue(3);
            dialog->findChild<QSpinBox*>(QStringLiteral("seColumns"))->setValue(3);
            static_cast<QDialog*>(dialog)->accept();
        });
        command(Action::InsertTable)->trigger();
        QTextTable* table = editor.textCursor().currentTable();
        QVERIFY(table);
        // Each cell gets "cell" followed by its row and column, e.g. "cell 12"; the text later
        // crosses the row scan in compareTableGrid.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                table->cellAt(row, column)
                    .firstCursorPosition()
                    .insertText(QStringLiteral("cell %1%2").arg(row).arg(column));
        }
        // The table pointer stays valid through every later table command, which all act on this
        // table.
        auto caretIn = [&](int row, int column) {
            editor.setTextCursor(table->cellAt(row, column).firstCursorPosition());
        };
        caretIn(2, 2);
        // 3 x 3 becomes 4 x 3 with the row below, then 4 x 4 with the column right.
        command(Action::InsertRowsBelow)->trigger();
        command(Action::InsertColumnRight)->trigger();
        QCOMPARE(table->rows(), 4);
        QCOMPARE(table->columns(), 4);
        // The added row and column are removed again, giving 3 x 3.
        caretIn(3, 3);
        command(Action::DeleteRows)->trigger();
        caretIn(0, 3);
        command(Action::DeleteColumns)->trigger();
        QCOMPARE(table->rows(), 3);
        QCOMPARE(table->columns(), 3);
        // The selection spans the first two cells of row 0, so the merge joins them without
        // changing the column count.
        QTextCursor cells(editor.document());
        cells.setPosition(table->cellAt(0, 0).firstPosition());
        cells.setPosition(table->cellAt(0, 1).firstPosition(), QTextCursor::KeepAnchor);
        editor.setTextCursor(cells);
        command(Action::MergeCells)->trigger();
        // Splitting cell (1,1) into two columns adds a column to the table: 3 becomes 4.
        caretIn(1, 1);
        answerDialog(QStringLiteral("SplitCellsDialog"), [](QWidget* dialog) {
            dialog->findChild<QSpinBox*>(QStringLiteral("seColumns"))->setValue(2);
            static_cast<QDialog*>(dialog)->accept();
        });
        command(Action::SplitCells)->trigger();
        QCOMPARE(table->columns(), 4);
        caretIn(2, 0);
        // The colour dialog's handler is armed inside the outer one, before bCellColor is clicked,
        // since that button opens it.
        answerDialog(QStringLiteral("TablePropertiesDialog"), [this](QWidget* dialog) {
            answerDialog(QStringLiteral("ColorDialog"), [](QWidget* colours) {
                static_cast<QColorDialog*>(colours)->setCurrentColor(kCell);
                static_cast<QDialog*>(colours)->accept();
            });
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("bCellColor")),
                              Qt::LeftButton);
            static_cast<QDialog*>(dialog)->accept();
        });
        command(Action::TableProperties)->trigger();
        caretIn(0, 0);
        // A row above and a column on the left give 4 x 5; the coloured cell moves to row 3,
        // column 1.
        command(Action::InsertRowsAbove)->trigger();
        command(Action::InsertColumnLeft)->trigger();
        QCOMPARE(table->rows(), 4);
        QCOMPARE(table->columns(), 5);
        // From the table's last position, NextBlock enters the paragraph that follows the table.
        editor.setTextCursor(table->lastCursorPosition());
        editor.moveCursor(QTextCursor::NextBlock);
        type(QStringLiteral("After the table."));

        // A second table, deleted again.
        enter();
        // Accepted with the dialog's own values; only the table's existence matters here.
        answerDialog(QStringLiteral("InsertTableDialog"),
                     [](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
        command(Action::InsertTable)->trigger();
        QVERIFY(editor.textCursor().currentTable());
        command(Action::DeleteTable)->trigger();
        // Only the first table is left as a frame in the root frame.
        QCOMPARE(editor.document()->rootFrame()->childFrames().size(), 1);

        // The page's colour.
        answerDialog(QStringLiteral("BackgroundDialog"), [this](QWidget* dialog) {
            answerDialog(QStringLiteral("ColorDialog"), [](QWidget* colours) {
                static_cast<QColorDialog*>(colours)->setCurrentColor(kPage);
                static_cast<QDialog*>(colours)->accept();
            });
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("bPageColor")),
                              Qt::LeftButton);
            static_cast<QDialog*>(dialog)->accept();
        });
        command(Action::PageBackground)->trigger();
        command(Action::SelectAll)->trigger();
        // characterCount counts the document's final paragraph separator, so an end one below it
        // means everything is selected.
        QCOMPARE(editor.textCursor().selectionEnd(), editor.document()->characterCount() - 1);
        toEnd();

        // Both pictures, of the same page size; the caret is hidden for the editor's.
        const int height = int(editor.document()->size().height()) + 40;
        editor.resize(kPageWidth, height);
        // A visible caret would count as dark pixels in the title and table scans.
        editor.setCursorWidth(0);
        // Lets the resize lay the editor out before the grab.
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
        // Saved in the build directory before comparing, so the files remain for inspection when
        // the comparison fails.
        shown.save(QStringLiteral(TEST_BINARY_DIR "/rendering-editor.png"));
        browser.save(QStringLiteral(TEST_BINARY_DIR "/rendering-browser.png"));
        QFile::copy(page, QStringLiteral(TEST_BINARY_DIR "/rendering-message.htm"));
        compare(shown, browser);
    }

  private:
    void compare(const QImage& editor, const QImage& browser)
    {
        // Every check below reads the same coordinates from both images, so the sizes must match
        // first.
        QCOMPARE(browser.size(), editor.size());
        // The page colour: the corners of both.
        for (const QImage* image : {&editor, &browser}) {
            // Both checked corners lie inside a one-pixel border of the picture.
            QCOMPARE(QColor(image->pixel(1, 1)), kPage);
            QCOMPARE(QColor(image->pixel(image->width() - 2, image->height() - 2)), kPage);
        }
        struct Feature
        {
            const char* name;
            PixelTest test;
            int widthTolerance;  // pixels; -1: not compared
            int heightTolerance; // pixels; -1: not compared
        };
        // Listed in the order they appear down the page, which the ordering check at the end of
        // the loop needs.
        const Feature features[] = {
            {"title text", dark, 40, 6},
            {"red words", reddish, 25, 6},
            {"yellow marker", exactly(kMarker), 25, 6},
            {"green paragraph", exactly(kParagraph), 4, 4},
            {"link", bluish, 20, 6},
            {"picture", exactly(kPicture), 0, 0},
            {"coloured cell", exactly(kCell), 12, 8},
        };
        int previousTop = -1;
        for (const Feature& feature : features) {
            // The title is the first dark text from the top.
            QRect area;
            // Dark also matches body text and table lines, so the title is looked for only in the
            // top 50 rows.
            if (QLatin1String(feature.name) == QLatin1String("title text"))
                area = QRect(0, 0, editor.width(), 50);
            const QRect inEditor = boundsOf(editor, feature.test, area);
            const QRect inBrowser = boundsOf(browser, feature.test, area);
            const QString what = QStringLiteral("%1: editor %2,%3 %4x%5, browser %6,%7 %8x%9")
                                     .arg(QLatin1String(feature.name))
                                     .arg(inEditor.x())
                                     .arg(inEditor.y())
                                     .arg(inEditor.width())
                                     .arg(inEditor.height())
                                     .arg(inBrowser.x())
                                     .arg(inBrowser.y())
                                     .arg(inBrowser.width())
                                     .arg(inBrowser.height());
            qInfo("%s", qPrintable(what));
            QVERIFY2(!inEditor.isNull() && !inBrowser.isNull(), qPrintable(what));
            // Down the page the two drift apart a little, line by line.
            const int placeTolerance = 8 + inEditor.y() / 20;
            QVERIFY2(std::abs(inEditor.y() - inBrowser.y()) <= placeTolerance, qPrintable(what));
            // The centre may move at least 8 pixels even where the width tolerance is 0, as for
            // the picture.
            QVERIFY2(std::abs(inEditor.center().x() - inBrowser.center().x()) <=
                         std::max(8, feature.widthTolerance),
                     qPrintable(what));
            QVERIFY2(std::abs(inEditor.width() - inBrowser.width()) <= feature.widthTolerance,
                     qPrintable(what));
            QVERIFY2(std::abs(inEditor.height() - inBrowser.height()) <= feature.heightTolerance,
                     qPrintable(what));
            // Features come in the order written (two on one line may start a little apart).
            QVERIFY2(inEditor.y() > previousTop - 6, qPrintable(what));
            previousTop = inEditor.y();
        }
        compareRule(editor, browser);
        compareTableGrid(editor, browser);
    }

    // The horizontal line: a row of its colour across the page, in about the same place.
    void compareRule(const QImage& editor, const QImage& browser)
    {
        // Scanned between the page margins, over the whole height of each image.
        QList<int> found;
        for (const QImage* image : {&editor, &browser}) {
            const QList<int> rows =
                horizontalLines(*image, exactly(kRule), kPageMargin,
                                image->width() - kPageMargin - 1, 0.95, image->rect());
            QCOMPARE(rows.size(), 1);
            found.append(rows.first());
        }
        qInfo("horizontal line: editor %d, browser %d", found[0], found[1]);
        // The same depth-based allowance as for features: 8 plus one twentieth of the editor's
        // row.
        QVERIFY(std::abs(found[0] - found[1]) <= 8 + found[0] / 20);
    }

    // The table's lines: as many rows and columns in both, in about the same places.
    void compareTableGrid(const QImage& editor, const QImage& browser)
    {
        // The coloured cell sits in the table's last row, so a window from 200 rows above it to
        // 100 below is meant to take in the whole table.
        const QRect cell = boundsOf(editor, exactly(kCell));
        QList<QList<int>> rowsOf;
        QList<QList<int>> columnsOf;
        for (const QImage* image : {&editor, &browser}) {
            const QRect area(0, cell.top() - 200, image->width(), 300);
            // Inset by 10 beyond the margin and needing 90% of the width, so only borders crossing
            // the table count, not lines of text.
            const QList<int> rows = horizontalLines(*image, dark, kPageMargin + 10,
                                                    image->width() - kPageMargin - 10, 0.9, area);
            rowsOf.append(rows);
            QVERIFY2(rows.size() >= 2, "no table lines found");
            // Along the middle of the first row: one line left of each cell and one at the end.
            const int y = (rows[0] + rows[1]) / 2;
            columnsOf.append(crossings(*image, dark, y, 0, image->width() - 1));
        }
        qInfo("table rows: editor %s, browser %s", qPrintable(joined(rowsOf[0])),
              qPrintable(joined(rowsOf[1])));
        qInfo("first row's crossings: editor %s, browser %s", qPrintable(joined(columnsOf[0])),
              qPrintable(joined(columnsOf[1])));
        QCOMPARE(rowsOf[1].size(), rowsOf[0].size());
        // Four rows give five horizontal lines, the top and bottom borders included.
        QCOMPARE(rowsOf[0].size(), 5); // four rows
        for (qsizetype i = 0; i < rowsOf[0].size(); ++i)
            QVERIFY(std::abs(rowsOf[0][i] - rowsOf[1][i]) <= 8 + rowsOf[0][i] / 20);
        // The first row: the new left column, the merged cell, and two more: five lines, with
        // the words between them; text strokes count as crossings, so compare the outer lines.
        QVERIFY(columnsOf[0].size() >= 5);
        QVERIFY(columnsOf[1].size() >= 5);
        QVERIFY(std::abs(columnsOf[0].first() - columnsOf[1].first()) <= 2);
    }
};

// Creates the application the widgets need and runs the test slots in order.
QTEST_MAIN(TestEditorRendering)
#include "tst_EditorRendering.moc"
