#include "editor/MessageEditor.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QVBoxLayout>

using namespace mv;

class TestMessageEditor : public QObject
{
    Q_OBJECT
  private slots:
    // A design may name a style sheet anywhere on the disk; the editor reads pictures only.
    void styleSheetsNamedByADesignAreNotRead()
    {
        QTemporaryDir folder;
        const QString sheet = folder.filePath(QStringLiteral("outside.css"));
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("p { color: #ff0000 }");
        file.close();

        MessageEditor editor;
        editor.setHtml(QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" "
                                      "href=\"%1\"></head><body><p>Hello</p></body></html>")
                           .arg(QUrl::fromLocalFile(sheet).toString()));
        QTextCursor cursor(editor.document()->firstBlock());
        cursor.movePosition(QTextCursor::NextCharacter);
        QVERIFY(cursor.charFormat().foreground().color() != QColor(Qt::red));
        QCOMPARE(editor.toPlainText(), QStringLiteral("Hello"));
    }

    // Tab leaves the editor for the controls around it, as in any other field; Ctrl+Tab types a
    // tab; in a table Tab goes from cell to cell and adds a row after the last one.
    void tabKey_data()
    {
        QTest::addColumn<bool>("inTable");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focused"); // object name of the focused widget after
        QTest::addColumn<QString>("text");    // the editor's plain text after
        QTest::addColumn<QPoint>("cell");     // row and column of the caret's cell after
        QTest::addColumn<int>("rows");
        const QString table = QStringLiteral("\na\nb\nc\nd\n");
        QTest::newRow("Tab leaves") << false << int(Qt::Key_Tab) << 0 << "after"
                                    << "Hi" << QPoint(-1, -1) << 0;
        QTest::newRow("Shift+Tab leaves backwards")
            << false << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "before"
            << "Hi" << QPoint(-1, -1) << 0;
        QTest::newRow("Ctrl+Tab types a tab")
            << false << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "editor"
            << "Hi\t" << QPoint(-1, -1) << 0;
        QTest::newRow("next cell")
            << true << int(Qt::Key_Tab) << 0 << "editor" << table << QPoint(0, 1) << 2;
        QTest::newRow("previous cell") << true << int(Qt::Key_Backtab) << int(Qt::ShiftModifier)
                                       << "editor" << table << QPoint(0, 0) << 2;
    }
    void tabKey()
    {
        QFETCH(bool, inTable);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focused);
        QFETCH(QString, text);
        QFETCH(QPoint, cell);
        QFETCH(int, rows);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit;
        before->setObjectName(QStringLiteral("before"));
        auto* editor = new MessageEditor;
        editor->setObjectName(QStringLiteral("editor"));
        auto* after = new QLineEdit;
        after->setObjectName(QStringLiteral("after"));
        layout->addWidget(before);
        layout->addWidget(editor);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        editor->setFocus();
        QTextCursor cursor = editor->textCursor();
        if (inTable) {
            QTextTable* table = cursor.insertTable(2, 2);
            for (int i = 0; i < 4; ++i)
                table->cellAt(i / 2, i % 2)
                    .firstCursorPosition()
                    .insertText(QString(QChar('a' + i)));
            // The caret in the second cell for Shift+Tab, in the first for Tab.
            editor->setTextCursor(
                table->cellAt(0, key == Qt::Key_Tab ? 0 : 1).firstCursorPosition());
        } else {
            cursor.insertText(QStringLiteral("Hi"));
            editor->setTextCursor(cursor);
        }
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QCOMPARE(editor->toPlainText(), text);
        if (QTextTable* table = editor->textCursor().currentTable()) {
            const QTextTableCell at = table->cellAt(editor->textCursor());
            QCOMPARE(QPoint(at.row(), at.column()), cell);
            QCOMPARE(table->rows(), rows);
        } else {
            QCOMPARE(cell, QPoint(-1, -1));
        }
    }

    // Tab in the table's last cell adds a row and goes to its first cell.
    void tabAfterTheLastCellAddsARow()
    {
        MessageEditor editor;
        QTextCursor cursor = editor.textCursor();
        QTextTable* table = cursor.insertTable(1, 2);
        editor.setTextCursor(table->cellAt(0, 1).firstCursorPosition());
        QTest::keyClick(&editor, Qt::Key_Tab);
        QCOMPARE(table->rows(), 2);
        const QTextTableCell at = table->cellAt(editor.textCursor());
        QCOMPARE(QPoint(at.row(), at.column()), QPoint(1, 0));
        // One step to undo.
        editor.undo();
        QCOMPARE(table->rows(), 1);
    }
};

QTEST_MAIN(TestMessageEditor)
#include "tst_MessageEditor.moc"
