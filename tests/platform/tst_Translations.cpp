// The catalogues built into the binaries are found for the user's language, with Qt's own
// texts beside them, and English stays where no catalogue fits.
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

// Looked up through whatever translators are installed; with none it returns the source text
// '&File'.
QString composerFile()
{
    return QCoreApplication::translate("mv::ComposerWindow", "&File");
}

// A text from Qt's own catalogue, to check that Qt's translations are loaded beside the program's.
QString qtCancel()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

  private slots:
    void languageChosen_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("German") << "de_DE"
                                << "de"
                                << "&Datei"
                                << "Abbrechen";
        // A regional locale falls back to its language's catalogue, so de_CH reports 'de'.
        QTest::newRow("Swiss German") << "de_CH"
                                      << "de"
                                      << "&Datei"
                                      << "Abbrechen";
        QTest::newRow("French") << "fr_FR"
                                << "fr"
                                << "&Fichier"
                                << "Annuler";
        QTest::newRow("Canadian French") << "fr_CA"
                                         << "fr"
                                         << "&Fichier"
                                         << "Annuler";
        // No catalogue: English throughout, Qt's texts too.
        QTest::newRow("Spanish") << "es_ES"
                                 << ""
                                 << "&File"
                                 << "Cancel";
        QTest::newRow("C") << "C"
                           << ""
                           << "&File"
                           << "Cancel";
    }

    void languageChosen()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(QString, file);
        QFETCH(QString, cancel);
        {
            const mv::Translations translations{QLocale(locale)};
            // language() is empty when no catalogue fits, as the Spanish and C rows expect.
            QCOMPARE(translations.language(), language);
            QCOMPARE(composerFile(), file);
            QCOMPARE(qtCancel(), cancel);
        }
        // Ended, the catalogues leave the application.
        QCOMPARE(composerFile(), QStringLiteral("&File"));
        QCOMPARE(qtCancel(), QStringLiteral("Cancel"));
    }

    // The desktop's choice: LANGUAGE's list before LANG, as other programs read them.
    void desktopLocale_data()
    {
        QTest::addColumn<QString>("languageList");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LANG") << ""
                              << "fr_FR.UTF-8"
                              << "&Fichier";
        QTest::newRow("LANGUAGE first") << "de:fr"
                                        << "fr_FR.UTF-8"
                                        << "&Datei";
        // es has no catalogue and is skipped, so fr wins over the de in LANG.
        QTest::newRow("LANGUAGE skips what has none") << "es:fr"
                                                      << "de_DE.UTF-8"
                                                      << "&Fichier";
        QTest::newRow("C") << ""
                           << "C.UTF-8"
                           << "&File";
    }

    void desktopLocale()
    {
        QFETCH(QString, languageList);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        // The default Translations chooses from the process environment, so each row starts this
        // binary again with its own variables and reads what it prints.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL and LC_MESSAGES are removed so that only LANGUAGE and LANG decide, as the rows
        // assume.
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LC_MESSAGES"));
        environment.insert(QStringLiteral("LANGUAGE"), languageList);
        environment.insert(QStringLiteral("LANG"), lang);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--print-file")});
        // Waits up to 30 seconds for the child to print and exit.
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), expected);
    }
};

// A custom main lets the same binary serve as the child of desktopLocale: with --print-file it
// prints the translated '&File' and exits, and otherwise it runs the tests.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--print-file") == 0) {
        // Default-constructed, so it picks the language from the environment that the parent set.
        const mv::Translations translations;
        std::printf("%s\n", qPrintable(composerFile()));
        return 0;
    }
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Translations.moc"
