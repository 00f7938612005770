/*
 * Tests a spell checker that picks a dictionary from a list of desktop language names, judges
 * single words, offers suggestions, keeps added words in a personal list file and ignored words
 * only in memory, and splits text into the words worth checking. Every checker comes from
 * SpellChecker::open, which takes the languages in order, a dictionary folder and a personal list
 * path, and gives null when no language has a dictionary there. The english() helper opens en_US
 * from the system folder. initTestCase skips the whole case when that dictionary is absent, so the
 * tests that call english() use its result without a null check.
 */
#include "editor/spelling/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using mv::SpellChecker;
using mv::WordSpan;

// m_folder lives as long as the test object, so every slot shares one temporary folder, and
// words.txt in it is the default personal list.
class TestSpellChecker : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // An empty personal path falls back to the shared words.txt; passing a path lets personalList
    // reopen the same list with a second checker.
    std::unique_ptr<SpellChecker> english(const QString& personal = QString())
    {
        return SpellChecker::open({QStringLiteral("en_US")}, SpellChecker::systemDictionaryFolder(),
                                  personal.isEmpty() ? m_folder.filePath("words.txt") : personal);
    }

  private slots:
    void initTestCase()
    {
        // Only the .dic file is looked for here.
        if (!QFile::exists(SpellChecker::systemDictionaryFolder() + "/en_US.dic"))
            QSKIP("hunspell-en-us is not installed (scripts/deps installs it)");
    }

    // The desktop's languages in order; the first with a dictionary wins.
    void dictionaryOfTheDesktopLanguage_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("chosen"); // empty: spelling off
        // The rows expect the name to be normalised before matching: a hyphen read as an
        // underscore, an encoding suffix dropped, a bare language or another country matched to
        // the installed en_US, and C read as English. "first missing" shows that a language
        // without a dictionary is passed over for the next one.
        QTest::newRow("exact") << QStringList{"en_US"} << "en_US";
        QTest::newRow("with a hyphen") << QStringList{"en-US"} << "en_US";
        QTest::newRow("with encoding") << QStringList{"en_US.UTF-8"} << "en_US";
        QTest::newRow("bare language") << QStringList{"en"} << "en_US";
        QTest::newRow("another country") << QStringList{"en_GB"} << "en_US";
        QTest::newRow("first missing") << QStringList{"xx_YY", "en_US"} << "en_US";
        QTest::newRow("C locale") << QStringList{"C"} << "en_US";
        // Both rows expect null from open, compared below as an empty string.
        QTest::newRow("none installed") << QStringList{"xx_YY"} << "";
        QTest::newRow("nothing") << QStringList{} << "";
    }
    void dictionaryOfTheDesktopLanguage()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, chosen);
        const auto checker = SpellChecker::open(languages, SpellChecker::systemDictionaryFolder(),
                                                m_folder.filePath("words.txt"));
        QCOMPARE(checker ? checker->language() : QString(), chosen);
    }

    // The locale's name as the desktop gives it, against a private folder with or without an
    // English dictionary (and always a German one): a locale without a language means English.
    void dictionaryOfTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("englishInstalled");
        QTest::addColumn<QString>("chosen"); // empty: spelling off
        QTest::addColumn<QString>("wanted");
        // For each locale, the dictionary chosen with and without an English one present, and the
        // language that is wanted either way. For example, C with English missing gives no checker
        // and does not fall back to the German dictionary, yet still wants en_US.
        const struct
        {
            const char* locale;
            const char* withEnglish;
            const char* withoutEnglish;
            const char* wanted;
        } rows[] = {
            {"C", "en_US", "", "en_US"},
            {"POSIX", "en_US", "", "en_US"},
            {"C.UTF-8", "en_US", "", "en_US"},
            {"en_US.UTF-8", "en_US", "", "en_US"},
            {"de_DE.UTF-8", "de_DE", "de_DE", "de_DE"},
        };
        // Two rows per locale, ten in all.
        for (const auto& row : rows) {
            QTest::addRow("%s, English installed", row.locale)
                << row.locale << true << row.withEnglish << row.wanted;
            QTest::addRow("%s, English missing", row.locale)
                << row.locale << false << row.withoutEnglish << row.wanted;
        }
    }
    void dictionaryOfTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(bool, englishInstalled);
        QFETCH(QString, chosen);
        QFETCH(QString, wanted);
        // A private folder, so the result does not depend on the dictionaries this machine has
        // installed.
        QTemporaryDir folder;
        // Small dictionaries of one word each: the choice goes by the files present alone.
        const auto write = [&folder](const QString& name, const QByteArray& text) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write("de_DE.aff", "SET UTF-8\n");
        write("de_DE.dic", "1\nHaus\n");
        if (englishInstalled) {
            write("en_US.aff", "SET UTF-8\n");
            write("en_US.dic", "1\nhouse\n");
        }
        const auto checker = SpellChecker::open({locale}, folder.path(), QString());
        QCOMPARE(checker ? checker->language() : QString(), chosen);
        // Each dictionary knows only its own word, so accepting it shows the chosen file was
        // really loaded.
        if (checker)
            QVERIFY(checker->isCorrect(chosen == "en_US" ? "house" : "Haus"));
        // wantedLanguage depends on the locale alone, not on which files are present.
        QCOMPARE(SpellChecker::wantedLanguage({locale}), wanted);
    }

    void noDictionaryFolder()
    {
        // The folder "none" is never created.
        QVERIFY(!SpellChecker::open({"en_US"}, m_folder.filePath("none"), QString()));
    }

    void words_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("correct");
        QTest::newRow("plain") << "hello" << true;
        QTest::newRow("capitalised") << "Hello" << true;
        QTest::newRow("typing error") << "helo" << false;
        QTest::newRow("apostrophe") << "don't" << true;
        // The typographic apostrophe must be accepted just as the straight one is.
        QTest::newRow("typographic apostrophe") << QString("don\u2019t") << true;
        // This word is reused by suggestions() below.
        QTest::newRow("letters swapped") << "wrnog" << false;
    }
    void words()
    {
        QFETCH(QString, word);
        QFETCH(bool, correct);
        QCOMPARE(english()->isCorrect(word), correct);
    }

    void suggestions()
    {
        const QStringList offered = english()->suggestions(QStringLiteral("wrnog"));
        QVERIFY(offered.contains(QStringLiteral("wrong")));
        // Along with the right word, the list is held to at most eight entries.
        QVERIFY(offered.size() <= 8);
    }

    // Added words are kept in the personal list and known to the next checker too; ignored
    // words only for this one.
    void personalList()
    {
        // The personal subfolder does not exist yet; the test expects it to be created when the
        // word is saved.
        const QString file = m_folder.filePath("personal/PersonalDictionary.txt");
        {
            const auto checker = english(file);
            QVERIFY(!checker->isCorrect(QStringLiteral("Mailvane")));
            QVERIFY(checker->addToPersonalList(QStringLiteral("Mailvane")).ok());
            QVERIFY(checker->isCorrect(QStringLiteral("Mailvane")));
            checker->ignore(QStringLiteral("Zorblat"));
            QVERIFY(checker->isCorrect(QStringLiteral("Zorblat")));
        }
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // One word per line, holding only the added word, never the ignored one.
        QCOMPARE(saved.readAll(), QByteArray("Mailvane\n"));
        const auto next = english(file);
        QVERIFY(next->isCorrect(QStringLiteral("Mailvane")));
        QVERIFY(!next->isCorrect(QStringLiteral("Zorblat")));
    }

    void personalListThatCannotBeWritten()
    {
        // A plain file stands where the personal list's folder should be, so the list cannot be
        // saved under it.
        const QString blocker = m_folder.filePath("file-not-folder");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const auto checker = english(blocker + "/PersonalDictionary.txt");
        const mv::Status added = checker->addToPersonalList(QStringLiteral("Mailvane"));
        QVERIFY(!added.ok());
        // QVERIFY2 prints the full message if the prefix does not match.
        QVERIFY2(added.error().startsWith(QLatin1String("Unable to save the word to")),
                 qPrintable(added.error()));
        // The word is still accepted for now.
        QVERIFY(checker->isCorrect(QStringLiteral("Mailvane")));
    }

    // Words worth checking: not numbers, not parts of addresses.
    void checkableWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("sentence") << "Hello, wrld!" << QStringList{"Hello", "wrld"};
        QTest::newRow("apostrophe") << "don't stop" << QStringList{"don't", "stop"};
        // Any token containing a digit is left out, whether or not it also has letters.
        QTest::newRow("digits") << "abc123 4th 2024" << QStringList{};
        QTest::newRow("web address") << "see www.exmple.com now" << QStringList{"see", "now"};
        QTest::newRow("mail address") << "to anna@exmple.org" << QStringList{"to"};
        QTest::newRow("link with scheme") << "https://exmple.org/pth x" << QStringList{"x"};
        // The object replacement character, which stands for a picture in the text, splits the
        // words on either side of it.
        QTest::newRow("picture between")
            << QString("one%1two").arg(QChar(QChar::ObjectReplacementCharacter))
            << QStringList{"one", "two"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void checkableWords()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList found;
        // Each WordSpan gives an offset and a length into text, so the words are rebuilt here with
        // mid() for comparison.
        for (const WordSpan& word : mv::checkableWords(text))
            found.append(text.mid(word.start, word.length));
        QCOMPARE(found, words);
    }
};

// No widgets are built, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSpellChecker)
#include "tst_SpellChecker.moc"
