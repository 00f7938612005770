// The item that says no spelling dictionary is installed names the language as the rest of the
// menu speaks: in English among English texts, in its own words in a translated menu.
#include "editor/SpellHighlighter.h"
#include "platform/Translations.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

class TestSpellingMenu : public QObject
{
    Q_OBJECT

  private slots:
    void noDictionaryItem_data()
    {
        QTest::addColumn<QString>("desktop");    // the desktop's locale
        QTest::addColumn<QString>("language");   // the catalogue it finds, "" for English
        QTest::addColumn<QString>("dictionary"); // the dictionary that is missing
        QTest::addColumn<QString>("name");       // how the item names its language
        QTest::newRow("English") << "C"
                                 << ""
                                 << "en_US"
                                 << "English";
        QTest::newRow("English menu, German dictionary") << "C"
                                                         << ""
                                                         << "de_DE"
                                                         << "German";
        QTest::newRow("German") << "de_DE"
                                << "de"
                                << "de_DE"
                                << "Deutsch";
        QTest::newRow("French") << "fr_FR"
                                << "fr"
                                << "fr_FR"
                                << "français";
        // No catalogue for Spanish: the menu and the name stay English.
        QTest::newRow("Spanish") << "es_ES"
                                 << ""
                                 << "es_ES"
                                 << "Spanish";
    }

    void noDictionaryItem()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, language);
        QFETCH(QString, dictionary);
        QFETCH(QString, name);
        const mv::Translations translations{QLocale(desktop)};
        QCOMPARE(translations.language(), language);
        const QString sentence =
            QCoreApplication::translate("mv::SpellHighlighter", "No spelling dictionary for %1");
        QCOMPARE(sentence == QLatin1String("No spelling dictionary for %1"), language.isEmpty());

        QMenu menu;
        QAction* copy = menu.addAction(QStringLiteral("Copy"));
        mv::addNoDictionaryItem(&menu, dictionary);
        auto* item = menu.findChild<QAction*>(QStringLiteral("NoSpellingDictionary"));
        QVERIFY(item);
        QCOMPARE(item->text(), sentence.arg(name));
        QVERIFY(!item->isEnabled());
        // On top, parted from the menu's own items.
        QCOMPARE(menu.actions().size(), 3);
        QCOMPARE(menu.actions().at(0), item);
        QVERIFY(menu.actions().at(1)->isSeparator());
        QCOMPARE(menu.actions().at(2), copy);
    }
};

QTEST_MAIN(TestSpellingMenu)
#include "tst_SpellingMenu.moc"
