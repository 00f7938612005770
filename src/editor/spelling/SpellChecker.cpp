/*
 * Wraps Hunspell for one dictionary chosen from the desktop's languages and converts words between
 * QString and the dictionary's byte encoding. open() finds the dictionary files, and the private
 * constructor loads them and adds the words of the personal list file to Hunspell. isCorrect and
 * suggestions replace typographic apostrophes before asking Hunspell. Words ignored or added in
 * the session sit in a set that isCorrect checks first. checkableWords splits text at Unicode word
 * boundaries and keeps only the spans worth checking.
 */
#include "editor/spelling/SpellChecker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <hunspell.hxx>

namespace mv {

namespace {

bool hasDictionary(const QDir& folder, const QString& name)
{
    return folder.exists(name + QLatin1String(".aff")) &&
           folder.exists(name + QLatin1String(".dic"));
}

// A desktop whose locale names no language ("C", "POSIX", "C.UTF-8") still shows English.
constexpr char kLanguageOfTheCLocale[] = "en_US";

// "en-GB", "en_GB.UTF-8", "en_GB@euro" become "en_GB"; "C" and "POSIX" become English.
QString dictionaryName(QString language)
{
    // The encoding after '.' and the modifier after '@' are cut and '-' becomes '_':
    // "en-GB.UTF-8@euro" gives "en_GB".
    language = language.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    language.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (language == QLatin1String("C") || language == QLatin1String("POSIX"))
        return QLatin1String(kLanguageOfTheCLocale);
    return language;
}

QString findDictionary(const QStringList& languages, const QDir& folder)
{
    // Languages are tried in the given order, and the first with any usable dictionary wins.
    for (const QString& language : languages) {
        const QString name = dictionaryName(language);
        if (name.isEmpty())
            continue;
        if (hasDictionary(folder, name))
            return name;
        // Fallback within one language. Example: "de_AT" without its files, with de, de_CH and
        // de_DE present. The candidates are de, then de_CH and de_DE in name order, and de wins.
        const QString bare = name.section(QLatin1Char('_'), 0, 0);
        QStringList sameLanguage =
            folder.entryList({bare + QLatin1String("_*.aff")}, QDir::Files, QDir::Name);
        if (hasDictionary(folder, bare))
            sameLanguage.prepend(bare + QLatin1String(".aff"));
        for (const QString& affix : sameLanguage) {
            // chopped(4) drops ".aff"; hasDictionary still checks that the .dic exists.
            const QString candidate = affix.chopped(4);
            if (hasDictionary(folder, candidate))
                return candidate;
        }
    }
    return {};
}

QStringList readPersonalList(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty list, as for a user with no words yet.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList words;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Trimming drops a trailing '\r' and blanks, and empty lines are skipped.
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

// Hunspell's dictionaries know the typewriter apostrophe.
QString plainApostrophes(QString word)
{
    // U+2019, the typographic right single quote, becomes '\''.
    return word.replace(QChar(0x2019), QLatin1Char('\''));
}

} // namespace

QString SpellChecker::systemDictionaryFolder()
{
    // Hunspell's own tools look in DICPATH first.
    const QString chosen = qEnvironmentVariable("DICPATH").section(QLatin1Char(':'), 0, 0);
    // Only the first entry of a colon-separated DICPATH counts. An unset variable or an empty
    // first entry gives the default.
    return chosen.isEmpty() ? QStringLiteral("/usr/share/hunspell") : chosen;
}

QString SpellChecker::wantedLanguage(const QStringList& languages)
{
    // Unlike open, no dictionary has to exist: the first language with a non-empty name is
    // returned.
    for (const QString& language : languages) {
        if (const QString name = dictionaryName(language); !name.isEmpty())
            return name;
    }
    return QLatin1String(kLanguageOfTheCLocale);
}

std::unique_ptr<SpellChecker> SpellChecker::open(const QStringList& languages,
                                                 const QString& folder, const QString& personalFile)
{
    const QDir dir(folder);
    const QString name = findDictionary(languages, dir);
    // No dictionary found: null, and no Hunspell object is created.
    if (name.isEmpty())
        return nullptr;
    return std::unique_ptr<SpellChecker>(
        new SpellChecker(name, dir.filePath(name + QLatin1String(".aff")),
                         dir.filePath(name + QLatin1String(".dic")), personalFile));
}

SpellChecker::SpellChecker(const QString& language, const QString& affix, const QString& dictionary,
                           const QString& personalFile)
    : m_language(language),
      m_hunspell(std::make_unique<Hunspell>(QFile::encodeName(affix).constData(),
                                            QFile::encodeName(dictionary).constData())),
      m_personalFile(personalFile)
{
    // The encoding the dictionary declares. Qt's converter is used when it knows the name.
    // Otherwise names starting "ISO8859" are treated as Latin-1, and any other unknown name leaves
    // UTF-8.
    const QString encoding = QString::fromStdString(m_hunspell->get_dict_encoding());
    if (const auto known = QStringConverter::encodingForName(encoding.toLatin1().constData()))
        m_encoding = *known;
    else
        m_latin1 = encoding.startsWith(QLatin1String("ISO8859"), Qt::CaseInsensitive);
    // This runs after the encoding is settled, because encode depends on it. Personal words go
    // only to Hunspell, not to m_ignored.
    for (const QString& word : readPersonalList(personalFile))
        m_hunspell->add(encode(word));
}

SpellChecker::~SpellChecker() = default;

std::string SpellChecker::encode(const QString& word) const
{
    if (m_latin1)
        return word.toLatin1().toStdString();
    QStringEncoder encoder(m_encoding);
    const QByteArray bytes = encoder(word);
    return bytes.toStdString();
}

QString SpellChecker::decode(const std::string& word) const
{
    if (m_latin1)
        return QString::fromLatin1(word.data(), qsizetype(word.size()));
    QStringDecoder decoder(m_encoding);
    return decoder(QByteArray::fromStdString(word));
}

bool SpellChecker::isCorrect(const QString& word) const
{
    const QString plain = plainApostrophes(word);
    // Ignored words match exactly, case included, after the apostrophes are replaced.
    if (m_ignored.contains(plain))
        return true;
    return m_hunspell->spell(encode(plain));
}

QStringList SpellChecker::suggestions(const QString& word, int maximum) const
{
    QStringList result;
    for (const std::string& suggestion : m_hunspell->suggest(encode(plainApostrophes(word)))) {
        // At most `maximum` suggestions in Hunspell's order; a maximum of 0 or less gives none.
        if (result.size() >= maximum)
            break;
        result.append(decode(suggestion));
    }
    return result;
}

Status SpellChecker::addToPersonalList(const QString& word)
{
    const QString plain = plainApostrophes(word).trimmed();
    // A blank word succeeds without storing anything.
    if (plain.isEmpty())
        return {};
    m_hunspell->add(encode(plain));
    // Accepted for the session before the file is written, so a failed write still leaves the word
    // accepted.
    m_ignored.insert(plain);
    // The folder is created so that a new user's first word can be saved; each word is appended as
    // its own line.
    QDir().mkpath(QFileInfo(m_personalFile).absolutePath());
    QFile file(m_personalFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text) ||
        file.write(plain.toUtf8() + '\n') < 0 || !file.flush()) {
        return Failure{
            QCoreApplication::translate("mv::SpellChecker", "Unable to save the word to \"%1\".")
                .arg(QDir::toNativeSeparators(m_personalFile)),
            file.errorString()};
    }
    return {};
}

void SpellChecker::ignore(const QString& word)
{
    m_ignored.insert(plainApostrophes(word));
}

QList<WordSpan> checkableWords(const QString& text)
{
    QList<WordSpan> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    // Start of the word whose end boundary is awaited; -1 when none is open.
    qsizetype start = -1;
    while (finder.position() < text.size()) {
        const auto reasons = finder.boundaryReasons();
        const qsizetype at = finder.position();
        if (reasons & QTextBoundaryFinder::StartOfItem)
            start = at;
        if (finder.toNextBoundary() < 0)
            break;
        // Only a boundary marked EndOfItem closes the word opened at the last StartOfItem.
        if (start < 0 || !(finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem))
            continue;
        const qsizetype end = finder.position();
        const QStringView word = QStringView(text).mid(start, end - start);
        start = -1;
        bool letters = false;
        bool digits = false;
        for (QChar c : word) {
            letters = letters || c.isLetter();
            digits = digits || c.isDigit();
        }
        // Spans without a letter (blanks, punctuation) or with any digit, such as "mp3", are
        // skipped.
        if (!letters || digits)
            continue;
        // Parts of addresses are no words: look at the whole run between blanks.
        qsizetype runStart = end - word.size();
        while (runStart > 0 && !text[runStart - 1].isSpace())
            --runStart;
        qsizetype runEnd = end;
        while (runEnd < text.size() && !text[runEnd].isSpace())
            ++runEnd;
        const QStringView run = QStringView(text).mid(runStart, runEnd - runStart);
        if (run.contains(QLatin1Char('@')) || run.contains(QLatin1String("://")) ||
            run.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            continue;
        words.append({end - word.size(), word.size()});
    }
    return words;
}

} // namespace mv
