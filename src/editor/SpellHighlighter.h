#pragma once

#include <QPointer>
#include <QSyntaxHighlighter>

class QLineEdit;
class QMenu;

namespace mv {

class SpellChecker;

// The red wavy underline under misspelt words.
QTextCharFormat misspeltWordFormat();

// Underlines the misspelt words of a rich-text document as the user types. The underline is
// drawn only: the document, its undo steps and its HTML stay as they are.
class SpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

  public:
    SpellHighlighter(QTextDocument* document, const SpellChecker* checker);

  protected:
    void highlightBlock(const QString& text) override;

  private:
    const SpellChecker* m_checker;
};

// The same for a one-line field (the subject): its misspelt words are underlined, and its
// context menu offers suggestions for the word under the mouse.
class LineEditSpelling : public QObject
{
    Q_OBJECT

  public:
    LineEditSpelling(QLineEdit* field, SpellChecker* checker);

    void recheck();

  signals:
    // A word was added to the personal list or ignored: every checked text should be redone.
    void wordsChanged();

  private:
    void showContextMenu(const QPoint& position);

    QPointer<QLineEdit> m_field;
    SpellChecker* m_checker;
};

// Puts the spelling items for `word` at the top of `menu`: up to eight suggestions (choosing
// one calls `replace`), "Add to Dictionary" and "Ignore All" (both then emit through
// `wordsChanged`). Nothing is added for a correct word.
void addSpellingItems(QMenu* menu, SpellChecker* checker, const QString& word,
                      const std::function<void(const QString&)>& replace,
                      const std::function<void()>& wordsChanged);

// Puts a disabled item at the top of `menu` that says no dictionary of `language` ("de_DE") is
// installed, so that spelling is not off without a word. The language is named in English
// among English texts, in its own words ("Deutsch") when the menu is translated.
void addNoDictionaryItem(QMenu* menu, const QString& language);

} // namespace mv
