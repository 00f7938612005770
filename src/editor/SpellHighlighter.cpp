/*
 * Marks misspelt words with a red wavy underline and adds spelling items to context menus.
 * SpellHighlighter formats each block of a rich-text document as Qt highlights it.
 * LineEditSpelling does the same for a one-line field by sending it an input method event that
 * carries only formats, and redoes it on every text change. Both split text with checkableWords
 * and ask the checker about each word. The context menus get their items from addSpellingItems,
 * whose Add and Ignore items call back so that every checked text can be redone;
 * addNoDictionaryItem adds a disabled line naming a language.
 */
#include "editor/SpellHighlighter.h"

#include "editor/spelling/SpellChecker.h"

#include <QAction>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>

namespace mv {

QTextCharFormat misspeltWordFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(QColor(220, 0, 0));
    return format;
}

SpellHighlighter::SpellHighlighter(QTextDocument* document, const SpellChecker* checker)
    : QSyntaxHighlighter(document), m_checker(checker)
{
    setObjectName(QStringLiteral("SpellHighlighter"));
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    const QTextCharFormat misspelt = misspeltWordFormat();
    // Word spans count within the block, which is what setFormat takes; a correct word keeps the
    // block's own format.
    for (const WordSpan& word : checkableWords(text)) {
        if (!m_checker->isCorrect(text.mid(word.start, word.length)))
            setFormat(int(word.start), int(word.length), misspelt);
    }
}

LineEditSpelling::LineEditSpelling(QLineEdit* field, SpellChecker* checker)
    : QObject(field), m_field(field), m_checker(checker)
{
    setObjectName(QStringLiteral("LineEditSpelling"));
    connect(field, &QLineEdit::textChanged, this, &LineEditSpelling::recheck);
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field, &QWidget::customContextMenuRequested, this, &LineEditSpelling::showContextMenu);
    // Underlines whatever text the field already holds, since textChanged is only emitted for
    // later changes.
    recheck();
}

// A line edit takes formats for parts of its text only from an input method event; one
// without text to insert changes nothing else. Its positions count from the cursor.
void LineEditSpelling::recheck()
{
    if (!m_field)
        return;
    const QString text = m_field->text();
    const QTextCharFormat misspelt = misspeltWordFormat();
    QList<QInputMethodEvent::Attribute> formats;
    // Attribute starts count from the cursor: with the cursor at 5, a misspelt word starting at 2
    // gets start -3.
    const int cursor = m_field->cursorPosition();
    for (const WordSpan& word : checkableWords(text)) {
        if (!m_checker->isCorrect(text.mid(word.start, word.length)))
            formats.append({QInputMethodEvent::TextFormat, int(word.start) - cursor,
                            int(word.length), misspelt});
    }
    // Each recheck sends the whole list, so a word that has become correct loses its underline;
    // sendEvent delivers it at once.
    QInputMethodEvent event(QString(), formats);
    QCoreApplication::sendEvent(m_field, &event);
}

void LineEditSpelling::showContextMenu(const QPoint& position)
{
    if (!m_field)
        return;
    std::unique_ptr<QMenu> menu(m_field->createStandardContextMenu());
    const QString text = m_field->text();
    const int at = m_field->cursorPositionAt(position);
    for (const WordSpan& word : checkableWords(text)) {
        // The mouse counts as on a word from its first character to just past its last: a word at
        // 3 of length 4 matches positions 3 to 7.
        if (at < word.start || at > word.start + word.length)
            continue;
        // The field is captured as a QPointer, so choosing a suggestion does nothing once the
        // field is gone.
        const QPointer<QLineEdit> field = m_field;
        addSpellingItems(
            menu.get(), m_checker, text.mid(word.start, word.length),
            [field, word](const QString& replacement) {
                if (!field)
                    return;
                // Selecting the word's span and inserting replaces just that word; the resulting
                // textChanged runs recheck.
                field->setSelection(int(word.start), int(word.length));
                field->insert(replacement);
            },
            [this] {
                recheck();
                emit wordsChanged();
            });
        // Only the first word under the mouse gets spelling items.
        break;
    }
    // exec blocks until the menu closes; the unique_ptr then deletes it together with the actions
    // parented to it.
    menu->exec(m_field->mapToGlobal(position));
}

void addSpellingItems(QMenu* menu, SpellChecker* checker, const QString& word,
                      const std::function<void(const QString&)>& replace,
                      const std::function<void()>& wordsChanged)
{
    // Without a checker, for an empty word or a correct one, the menu stays as the caller built
    // it.
    if (!checker || word.isEmpty() || checker->isCorrect(word))
        return;
    // Items go before the menu's first action; on an empty menu value(0) is null, and inserting
    // before null appends.
    QAction* first = menu->actions().value(0);
    QList<QAction*> items;
    const QStringList suggestions = checker->suggestions(word);
    for (const QString& suggestion : suggestions) {
        auto* item = new QAction(suggestion, menu);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setObjectName(QStringLiteral("SpellingSuggestion"));
        QObject::connect(item, &QAction::triggered, menu,
                         [replace, suggestion] { replace(suggestion); });
        items.append(item);
    }
    if (suggestions.isEmpty()) {
        auto* none = new QAction(SpellHighlighter::tr("(No Spelling Suggestions)"), menu);
        none->setEnabled(false);
        items.append(none);
    }
    auto* add = new QAction(SpellHighlighter::tr("&Add to Dictionary"), menu);
    add->setObjectName(QStringLiteral("AddToDictionary"));
    QObject::connect(add, &QAction::triggered, menu, [menu, checker, word, wordsChanged] {
        // A failed add is shown as plain text so the quoted word and path are not read as markup;
        // wordsChanged runs whether or not the add succeeded.
        if (const Status added = checker->addToPersonalList(word); !added) {
            // The message quotes the word and the list's path.
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Mailvane"), added.error(),
                            QMessageBox::Ok, menu->parentWidget());
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
        wordsChanged();
    });
    auto* ignore = new QAction(SpellHighlighter::tr("I&gnore All"), menu);
    ignore->setObjectName(QStringLiteral("IgnoreAll"));
    QObject::connect(ignore, &QAction::triggered, menu, [checker, word, wordsChanged] {
        checker->ignore(word);
        wordsChanged();
    });
    items << add << ignore;
    menu->insertActions(first, items);
    // The separator goes before the same first action, so it falls between the spelling items and
    // the menu's own ones.
    menu->insertSeparator(first);
}

void addNoDictionaryItem(QMenu* menu, const QString& language)
{
    QAction* first = menu->actions().value(0);
    // QT_TRANSLATE_NOOP only marks the text, so kText keeps the English source to compare the
    // translation with.
    static constexpr char kText[] =
        QT_TRANSLATE_NOOP("mv::SpellHighlighter", "No spelling dictionary for %1");
    const QString text = SpellHighlighter::tr(kText);
    // Qt names a language in English or in its own words only. A menu in the user's language
    // uses its own words: the missing dictionary is of the desktop's language, which the menu
    // speaks too.
    const QLocale locale(language);
    // A text equal to its source means no translation is in use, so the language is named in
    // English ("de_DE" gives German); otherwise in its own words (Deutsch).
    const QString name = text == QLatin1String(kText) ? QLocale::languageToString(locale.language())
                                                      : locale.nativeLanguageName();
    auto* none = new QAction(text.arg(name), menu);
    none->setObjectName(QStringLiteral("NoSpellingDictionary"));
    none->setEnabled(false);
    menu->insertAction(first, none);
    menu->insertSeparator(first);
}

} // namespace mv
