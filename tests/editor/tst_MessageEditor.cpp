#include "editor/MessageEditor.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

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
};

QTEST_MAIN(TestMessageEditor)
#include "tst_MessageEditor.moc"
