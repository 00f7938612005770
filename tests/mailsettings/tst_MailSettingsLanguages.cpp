#include "mailsettings/ConnectionTestDialog.h"
#include "mailsettings/MailSettingsDialog.h"
#include "mailsettings/profiles/ServerCatalogue.h"
#include "platform/Translations.h"
#include "settings/PluginSettings.h"
#include "tests/support/TempXdgHome.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using testsupport::TempXdgHome;

// The mail settings dialog and its connection test speak the user's language: every text they
// show (title, captions, tool tips, accessible names, placeholders, units) comes from the
// catalogue, so none is left in English but the words every language writes alike.

using namespace mv;

namespace {

const QString kProfileFolder = QStringLiteral(MAILVANE_BUILD_DIR "/lib/mailvane");

// Written the same in English, German and French.
const QStringList kSameInEveryLanguage{QStringLiteral("Port"), QStringLiteral("TLS"),
                                       QStringLiteral("SSL"),  QStringLiteral("OK"),
                                       QStringLiteral("*"),    QStringLiteral(" s")};

// Every text a window shows, by "<object name>.<what>", without the profiles' own texts (the
// tiles), which are outside data.
QMap<QString, QString> shownTexts(QWidget* window)
{
    QMap<QString, QString> texts;
    const auto note = [&texts](const QWidget* widget, const char* what, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts.insert(widget->objectName() + u'.' + QLatin1String(what), text);
    };
    note(window, "windowTitle", window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (const QWidget* widget : std::as_const(widgets)) {
        if (widget->objectName().isEmpty())
            continue;
        note(widget, "toolTip", widget->toolTip());
        note(widget, "accessibleName", widget->accessibleName());
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            note(widget, "text", label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            note(widget, "text", button->text());
        if (const auto* box = qobject_cast<const QGroupBox*>(widget))
            note(widget, "title", box->title());
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            note(widget, "placeholderText", edit->placeholderText());
        if (const auto* spin = qobject_cast<const QSpinBox*>(widget))
            note(widget, "suffix", spin->suffix());
    }
    return texts;
}

} // namespace

class TestMailSettingsLanguages : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        QVERIFY(m_workingFolder.isValid());
        m_servers = buildServerCatalogue(kProfileFolder, m_workingFolder.path());
        QVERIFY(m_servers.size() > 2);
    }

    void init()
    {
        m_home.emplace();
        m_store = createPluginSettingsManager();
        openPluginStore(*m_store);
    }

    void cleanup()
    {
        m_store.reset();
        m_home.reset();
    }

    void everyTextIsTranslated_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::newRow("German") << "de_DE" << QStringLiteral("E-Mail-Einstellungen");
        QTest::newRow("French") << "fr_FR" << QStringLiteral("Paramètres de messagerie");
    }

    void everyTextIsTranslated()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        const QMap<QString, QString> english = windowTexts();
        QCOMPARE(english.value(QStringLiteral("fsSMTP.windowTitle")),
                 QStringLiteral("Mail settings"));

        const Translations translations{QLocale(locale)};
        QVERIFY(!translations.language().isEmpty());
        const QMap<QString, QString> translated = windowTexts();
        QCOMPARE(translated.value(QStringLiteral("fsSMTP.windowTitle")), title);
        QCOMPARE(translated.keys(), english.keys());
        QStringList leftInEnglish;
        for (auto text = english.cbegin(); text != english.cend(); ++text) {
            if (!kSameInEveryLanguage.contains(text.value()) &&
                translated.value(text.key()) == text.value())
                leftInEnglish << text.key() + u'=' + text.value();
        }
        QVERIFY2(leftInEnglish.isEmpty(), qPrintable(leftInEnglish.join(u'\n')));
        // The custom server's tile and tool tip are ours, not a profile's.
        QVERIFY(customServerItem().description != QStringLiteral("Custom SMTP Server"));
    }

  private:
    // The texts of the dialog and of the connection test's window (made, never shown: shown it
    // would start the test).
    QMap<QString, QString> windowTexts()
    {
        MailSettings settings;
        readMailSettings(*m_store, settings);
        MailSettingsDialog dialog(*m_store, settings, m_servers);
        QMap<QString, QString> texts = shownTexts(&dialog);
        ConnectionTestDialog test(settings, TransportOptions{});
        texts.insert(shownTexts(&test));
        return texts;
    }

    QTemporaryDir m_workingFolder;
    QList<MailServerItem> m_servers;
    std::optional<TempXdgHome> m_home;
    std::unique_ptr<SettingsManager> m_store;
};

QTEST_MAIN(TestMailSettingsLanguages)
#include "tst_MailSettingsLanguages.moc"
