// The composer in German and French: its menus, their keys and the names a screen reader reads
// come from the catalogues built into the program, and English stays where none fits.
#include "composer/ComposerWindow.h"
#include "platform/Translations.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

namespace {

// The key a text's single "&" marks, in lower case; empty without one, "?" with several.
QString mnemonic(const QString& text)
{
    QString key;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        if (!key.isEmpty())
            return QStringLiteral("?");
        key = text[i + 1].toLower();
    }
    return key;
}

// A list of keys with none missing and none twice.
bool uniqueKeys(const QStringList& keys)
{
    return !keys.contains(QString()) && !keys.contains(QStringLiteral("?")) &&
           QSet<QString>(keys.begin(), keys.end()).size() == keys.size();
}

} // namespace

class TestComposerLanguages : public QObject
{
    Q_OBJECT

  private slots:
    void menus_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("menus");
        QTest::newRow("English") << "C"
                                 << QStringList{"&File: &Send Mail, Mail Se&ttings..., E&xit",
                                                "&View: Show &Templates, Show &Images",
                                                "&Help: &About Mailvane"};
        QTest::newRow("German") << "de_DE"
                                << QStringList{"&Datei: E-Mail &senden, E-Mail-&Einstellungen..., "
                                               "&Beenden",
                                               "&Ansicht: &Vorlagen anzeigen, &Bilder anzeigen",
                                               "&Hilfe: &Über Mailvane"};
        QTest::newRow("French") << "fr_FR"
                                << QStringList{"&Fichier: &Envoyer le message, &Paramètres de "
                                               "messagerie..., &Quitter",
                                               "&Affichage: Afficher les &modèles, Afficher les "
                                               "&images",
                                               "Ai&de: À &propos de Mailvane"};
    }

    // Each menu and each item of a menu has a key of its own: Alt and a letter never stand for
    // two commands in any language.
    void menus()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, menus);
        const mv::Translations translations{QLocale(locale)};
        mv::ComposerWindow window;
        QStringList seen;
        QStringList menuKeys;
        for (QAction* menuAction : window.menuBar()->actions()) {
            menuKeys << mnemonic(menuAction->text());
            QStringList items;
            QStringList itemKeys;
            for (QAction* item : menuAction->menu()->actions()) {
                if (item->isSeparator())
                    continue;
                items << item->text();
                itemKeys << mnemonic(item->text());
            }
            QVERIFY2(uniqueKeys(itemKeys), qPrintable(items.join(u'|')));
            seen << menuAction->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
        }
        QVERIFY2(uniqueKeys(menuKeys), qPrintable(menuKeys.join(u'|')));
        QCOMPARE(seen, menus);
    }

    void addressNames_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("English") << "C" << QStringList{" To:", " CC:", " Subject:"}
                                 << QStringList{"To", "CC", "Subject"};
        QTest::newRow("German") << "de_DE" << QStringList{" An:", " Cc:", " Betreff:"}
                                << QStringList{"An", "Cc", "Betreff"};
        // French sets the colon off with a no-break space, which is no part of the name.
        QTest::newRow("French") << "fr_FR"
                                << QStringList{QStringLiteral(" À\u00a0:"),
                                               QStringLiteral(" Cc\u00a0:"),
                                               QStringLiteral(" Objet\u00a0:")}
                                << QStringList{QStringLiteral("À"), "Cc", "Objet"};
    }

    // A screen reader reads each address field by its label's word alone.
    void addressNames()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, names);
        const mv::Translations translations{QLocale(locale)};
        mv::ComposerWindow window;
        const std::pair<const char*, const char*> rows[] = {
            {"lbTo", "cbTo"}, {"lbCC", "cbCC"}, {"lbSubject", "cbSubject"}};
        for (qsizetype i = 0; i < std::ssize(rows); ++i) {
            auto* label = window.findChild<QLabel*>(QLatin1String(rows[i].first));
            auto* field = window.findChild<QComboBox*>(QLatin1String(rows[i].second));
            QVERIFY(label && field);
            QCOMPARE(label->text(), labels[i]);
            QCOMPARE(field->accessibleName(), names[i]);
            QCOMPARE(field->lineEdit()->accessibleName(), names[i]);
        }
    }
};

QTEST_MAIN(TestComposerLanguages)
#include "tst_ComposerLanguages.moc"
