#pragma once

#include "platform/Result.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <memory>

class Hunspell;

namespace mv {

// Spelling of one language through Hunspell, with the user's own words: those added to the
// personal word list (a UTF-8 text file, one word a line) and those ignored for the session.
class SpellChecker
{
  public:
    // Where Debian installs Hunspell's dictionaries, or the first folder of DICPATH when set.
    static QString systemDictionaryFolder();

    // The language whose dictionary is wanted first for the desktop's `languages`, as
    // <language>_<COUNTRY>: "de_DE" for "de-DE"; "en_US" for "C" and "POSIX", which name none.
    static QString wantedLanguage(const QStringList& languages);

    // The dictionary of the first of `languages` (such as "en_US", "en-GB" or "de", the desktop's
    // languages in order) that `folder` holds as <language>.aff and .dic; a bare language takes
    // any dictionary of that language; "C" and "POSIX" (no language) take English, en_US. Null
    // when none is installed: spelling is then off.
    // `personalFile` is read now and written when a word is added.
    static std::unique_ptr<SpellChecker> open(const QStringList& languages, const QString& folder,
                                              const QString& personalFile);

    ~SpellChecker();

    QString language() const { return m_language; }

    bool isCorrect(const QString& word) const;
    QStringList suggestions(const QString& word, int maximum = 8) const;

    // Remembers the word for good: it is added to the personal word list file. Fails, with the
    // text for the user, when the file cannot be written; the word is still accepted for the
    // session.
    Status addToPersonalList(const QString& word);
    // Accepts the word until the program ends.
    void ignore(const QString& word);

  private:
    SpellChecker(const QString& language, const QString& affix, const QString& dictionary,
                 const QString& personalFile);
    std::string encode(const QString& word) const;
    QString decode(const std::string& word) const;

    QString m_language;
    std::unique_ptr<Hunspell> m_hunspell;
    QString m_personalFile;
    QSet<QString> m_ignored;
    QStringConverter::Encoding m_encoding = QStringConverter::Utf8;
    bool m_latin1 = false;
};

// A word of a text that is worth checking: letters, not part of a web or mail address and
// without digits.
struct WordSpan
{
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const WordSpan&) const = default;
};
QList<WordSpan> checkableWords(const QString& text);

} // namespace mv
