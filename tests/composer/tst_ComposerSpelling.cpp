/*
 * Drives a real ComposerWindow with QTest key clicks to check spell checking in the rich-text
 * editor and in the subject line, using context menu actions found by object name. One helper
 * reads spell-check underlines from the editor's text layout. Another counts reddish pixels in a
 * grabbed image of the subject field. initTestCase skips every test when the en_US Hunspell
 * dictionary is absent. It also deletes the personal dictionary file, because addToDictionary
 * compares that file's whole content.
 */
#include "composer/ComposerWindow.h"
#include "settings/PluginSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

// Spelling in the composer, with the desktop's language set to English (LANGUAGE=en_US).

namespace {

// Looks only at the first occurrence of the word in each block, and needs a format range covering
// exactly that word. For "This is wrnog", "wrnog" is at 8 with length 5, so a range of 8..13 with
// the spell-check style matches; a longer or shifted range does not.
bool underlinedAt(const QTextEdit& editor, const QString& word)
{
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        const qsizetype at = block.text().indexOf(word);
        if (at < 0)
            continue;
        // These are the layout's extra format ranges, where a highlighter's formats go, not the
        // text's own character formats.
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.start == at && range.length == word.size() &&
                range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                return true;
        }
    }
    return false;
}

// Counts pixels whose red beats both green and blue by more than 50. For example (200,120,120)
// counts, but (200,160,100) does not, since 200 is not above 210. The subject is a line edit with
// no text layout to query, so its wavy line is found in pixels.
int redPixels(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The wavy line is drawn smooth: reddish, not pure red.
            count += c.red() > c.green() + 50 && c.red() > c.blue() + 50 ? 1 : 0;
        }
    }
    return count;
}

// Opens the editor's context menu at `position` and runs `choose` on it.
void useContextMenu(QTextEdit* editor, const QPoint& position, std::function<void(QMenu*)> choose)
{
    // The timer is armed before the event is sent because the context menu runs its own event loop
    // inside sendEvent. The 50 ms callback fires inside that loop, runs choose on the open popup
    // and closes it, which lets sendEvent return. Without a popup the callback only warns, so the
    // effects of choose are missing from the caller's later checks.
    QTimer::singleShot(50, editor, [choose] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            qWarning("no context menu");
            return;
        }
        choose(menu);
        menu->close();
    });
    // The position is in viewport coordinates; the global position is mapped from it, as a real
    // right click would give both.
    QContextMenuEvent event(QContextMenuEvent::Mouse, position,
                            editor->viewport()->mapToGlobal(position));
    QApplication::sendEvent(editor->viewport(), &event);
}

// Returns the first action with this object name; an empty text matches any label. Returns nullptr
// when none matches, so callers test before triggering.
QAction* itemNamed(QMenu* menu, const QString& name, const QString& text = QString())
{
    for (QAction* item : menu->actions()) {
        if (item->objectName() == name && (text.isEmpty() || item->text() == text))
            return item;
    }
    return nullptr;
}

} // namespace

class TestComposerSpelling : public QObject
{
    Q_OBJECT

    QString personalFile() const
    {
        // Opens the plugin settings store to find the user data folder; the test reads and deletes
        // the personal dictionary at this path.
        auto store = mv::createPluginSettingsManager();
        mv::openPluginStore(*store);
        return QDir(mv::userDataFolder(*store)).filePath("PersonalDictionary.txt");
    }

  private slots:
    void initTestCase()
    {
        if (!QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
            QSKIP("hunspell-en-us is not installed (scripts/deps installs it)");
        // Removing the file makes the exact-content check in addToDictionary hold on every run.
        QFile::remove(personalFile());
    }

    // Misspelt words are underlined; a suggestion from the context menu replaces the word.
    void editorSuggestions()
    {
        mv::ComposerWindow form;
        form.show();
        auto* editor = form.findChild<QTextEdit*>(QStringLiteral("WYSIWYGEditor"));
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("This is wrnog"));
        QTRY_VERIFY(underlinedAt(*editor, QStringLiteral("wrnog")));
        QVERIFY(!underlinedAt(*editor, QStringLiteral("This")));
        // After typing, the cursor sits after the last letter, so 8 pixels to its left lands
        // inside "wrnog", the last word.
        const QPoint onWord = editor->cursorRect().center() - QPoint(8, 0);
        QStringList offered;
        // The offered labels are gathered inside the menu callback, before triggering a suggestion
        // changes the text.
        useContextMenu(editor, onWord, [&offered](QMenu* menu) {
            QAction* wrong = itemNamed(menu, QStringLiteral("SpellingSuggestion"), "wrong");
            for (QAction* item : menu->actions()) {
                if (item->objectName() == QLatin1String("SpellingSuggestion"))
                    offered.append(item->text());
            }
            if (wrong)
                wrong->trigger();
        });
        // The joined labels go into the failure message, showing what the menu offered instead.
        QVERIFY2(offered.contains(QStringLiteral("wrong")), qPrintable(offered.join(',')));
        QCOMPARE(editor->toPlainText(), QString("This is wrong"));
        // QTRY waits because the underline is refreshed after the replacement, not necessarily at
        // once.
        QTRY_VERIFY(!underlinedAt(*editor, QStringLiteral("wrong")));
    }

    // "Add to Dictionary" keeps the word in the user data folder, for this and later runs.
    void addToDictionary()
    {
        {
            // The first window lives in its own scope, so it is destroyed before the file is read
            // and before a second window starts.
            mv::ComposerWindow form;
            form.show();
            auto* editor = form.findChild<QTextEdit*>(QStringLiteral("WYSIWYGEditor"));
            editor->setFocus();
            QTest::keyClicks(editor, QStringLiteral("Zorblat"));
            QTRY_VERIFY(underlinedAt(*editor, QStringLiteral("Zorblat")));
            useContextMenu(editor, editor->cursorRect().center() - QPoint(8, 0), [](QMenu* menu) {
                if (QAction* add = itemNamed(menu, QStringLiteral("AddToDictionary")))
                    add->trigger();
            });
            QTRY_VERIFY(!underlinedAt(*editor, QStringLiteral("Zorblat")));
        }
        QFile file(personalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only "Zorblat" and a newline are expected, which holds only because initTestCase removed
        // any earlier file.
        QCOMPARE(file.readAll(), QByteArray("Zorblat\n"));
        // A new window must pick the word up from the file: "Zorblat" stays plain while "wrnog" is
        // still underlined, which shows that checking is on.
        mv::ComposerWindow next;
        next.show();
        auto* editor = next.findChild<QTextEdit*>(QStringLiteral("WYSIWYGEditor"));
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("Zorblat wrnog"));
        QTRY_VERIFY(underlinedAt(*editor, QStringLiteral("wrnog")));
        QVERIFY(!underlinedAt(*editor, QStringLiteral("Zorblat")));
    }

    // The subject underlines its misspelt words too.
    void subject()
    {
        mv::ComposerWindow form;
        // A fixed size and an exposed window make grab() render real pixels to count.
        form.resize(800, 500);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* subject = form.findChild<QComboBox*>(QStringLiteral("cbSubject"))->lineEdit();
        subject->setFocus();
        QTest::keyClicks(subject, QStringLiteral("Holiday pictures"));
        // Correct words draw no red at all, which gives the baseline for the checks below.
        QCOMPARE(redPixels(subject), 0);
        QTest::keyClicks(subject, QStringLiteral(" frmo Rome"));
        QTRY_VERIFY(redPixels(subject) > 3);
        // Ten backspaces remove exactly " frmo Rome" (1 + 4 + 1 + 4 characters), leaving the
        // correct words.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(subject, Qt::Key_Backspace);
        QTRY_COMPARE(redPixels(subject), 0);
        QCOMPARE(subject->text(), QString("Holiday pictures"));
    }

    // Without a dictionary of the desktop's language the context menu says so, instead of
    // spelling being off without a word.
    void noDictionary()
    {
        QTemporaryDir empty;
        // DICPATH points at an empty folder, so the composer is expected to find no dictionary
        // there. The scope guard unsets it even when a check fails early.
        qputenv("DICPATH", QFile::encodeName(empty.path()));
        const auto restore = qScopeGuard([] { qunsetenv("DICPATH"); });
        mv::ComposerWindow form;
        form.show();
        auto* editor = form.findChild<QTextEdit*>(QStringLiteral("WYSIWYGEditor"));
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("This is wrnog"));
        QString said;
        bool enabled = true;
        // Starting at -1 means that a callback which never ran fails the count check instead of
        // passing as zero.
        int suggestions = -1;
        useContextMenu(editor, editor->cursorRect().center() - QPoint(8, 0),
                       [&said, &enabled, &suggestions](QMenu* menu) {
                           if (QAction* none = itemNamed(menu, "NoSpellingDictionary")) {
                               said = none->text();
                               enabled = none->isEnabled();
                           }
                           suggestions = 0;
                           for (QAction* item : menu->actions())
                               suggestions += item->objectName() == "SpellingSuggestion" ? 1 : 0;
                       });
        QCOMPARE(said, QString("No spelling dictionary for English"));
        QVERIFY(!enabled);
        QCOMPARE(suggestions, 0);
        QVERIFY(!underlinedAt(*editor, QStringLiteral("wrnog")));
    }
};

QTEST_MAIN(TestComposerSpelling)
#include "tst_ComposerSpelling.moc"
