#include "composer/ComposerWindow.h"
#include "editor/EditorDialogs.h"
#include "mail/oauth2/OAuth2SignIn.h"
#include "mailsettings/ConnectionTestDialog.h"
#include "mailsettings/MailSettingsDialog.h"
#include "mailsettings/SignInWaitDialog.h"
#include "mailsettings/profiles/ServerCatalogue.h"
#include "photos/ResizeDialog.h"
#include "settings/PluginSettings.h"
#include "settings/SettingsManager.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PrivateXServer.h"
#include "widgets/PictureButton.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <cstdio>

// The composer as a screen reader meets it: the real accessibility bus (at-spi2-core in a private
// D-Bus session, see with-accessibility-bus.sh) walked by pyatspi from outside the process, on a
// private X server; and the focus chain as the Tab key walks it.
namespace {

struct BusObject
{
    QString role;
    QString name;
    QString description;
    bool focusable = false;
    bool showing = false;
    QString path;
};

QList<BusObject> walkOverTheBus(QString* error)
{
    QProcess walker;
    walker.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TEST_SOURCE_DIR "/accessibility_walk.py"),
                  QString::number(QCoreApplication::applicationPid())});
    // The walker asks this process over D-Bus, so the event loop must keep running meanwhile.
    if (!QTest::qWaitFor([&] { return walker.state() == QProcess::NotRunning; }, 120000)) {
        walker.kill();
        *error = QStringLiteral("the walk did not end");
        return {};
    }
    QList<BusObject> objects;
    const QList<QByteArray> lines = walker.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        const QJsonObject record = QJsonDocument::fromJson(line).object();
        if (record.contains(QLatin1String("error"))) {
            *error += record.value(QLatin1String("error")).toString() + QLatin1Char('\n');
            continue;
        }
        QStringList path;
        for (const auto& part : record.value(QLatin1String("path")).toArray())
            path.append(part.toString());
        objects.append({record.value(QLatin1String("role")).toString(),
                        record.value(QLatin1String("name")).toString(),
                        record.value(QLatin1String("description")).toString(),
                        record.value(QLatin1String("focusable")).toBool(),
                        record.value(QLatin1String("showing")).toBool(),
                        path.join(QLatin1String(" > "))});
    }
    if (objects.isEmpty())
        *error += QString::fromUtf8(walker.readAllStandardError());
    return objects;
}

// Where Tab puts the focus for a control that takes it by Tab: the control, or the part it hands
// the focus to (an editable combo box's line edit); null for one that is hidden or disabled.
QWidget* tabStop(QWidget* widget)
{
    if (!widget->isVisible() || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
        return nullptr;
    while (widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

// The buttons of `window` that show only a picture, by their accessible names.
QSet<QString> pictureOnlyButtons(QWidget* window)
{
    QSet<QString> pictureOnly;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        const auto* pictureButton = qobject_cast<mv::PictureButton*>(button);
        const bool captioned =
            pictureButton && pictureButton->showCaption() && !pictureButton->captionEx().isEmpty();
        if (button->isVisible() && button->text().isEmpty() && !captioned && face)
            pictureOnly.insert(face->text(QAccessible::Name));
    }
    return pictureOnly;
}

// What a screen reader cannot tell of the objects shown below `within` (an ancestor's label,
// "role:name"; empty: anywhere): the focusable controls and buttons without a name, and the
// picture-only buttons without a description.
struct Unspoken
{
    QStringList nameless;
    QStringList undescribed;
};

Unspoken unspoken(const QList<BusObject>& objects, const QSet<QString>& pictureOnly,
                  const QString& within = {})
{
    Unspoken found;
    for (const BusObject& object : objects) {
        if (!object.showing || (!within.isEmpty() && !object.path.contains(within)))
            continue;
        const bool button = object.role.endsWith(QLatin1String("button"));
        if ((object.focusable || button) && object.name.isEmpty())
            found.nameless.append(object.role + QLatin1String(" in ") + object.path);
        if (button && pictureOnly.contains(object.name) && object.description.isEmpty())
            found.undescribed.append(object.name);
    }
    // QtTest shortens a long message; the whole list goes to the log.
    for (const QString& line : std::as_const(found.nameless) + found.undescribed)
        qWarning("%s", qPrintable(line));
    return found;
}

// The controls of `window` that Tab, pressed again and again from where the focus is, never
// reaches.
QStringList missedByTab(QWidget* window)
{
    QSet<QWidget*> stops;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (QWidget* stop = tabStop(widget))
            stops.insert(stop);
    }
    QSet<QWidget*> reached;
    for (int i = 0; i < 3 * stops.size() + 1; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            break;
        reached.insert(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QStringList missed;
    for (QWidget* widget : std::as_const(stops)) {
        if (!reached.contains(widget))
            missed.append(QLatin1String(widget->metaObject()->className()) + QLatin1Char(' ') +
                          widget->objectName());
    }
    return missed;
}

} // namespace

class TestComposerAccessibility : public QObject
{
    Q_OBJECT
  private slots:
    void init()
    {
        m_composer = std::make_unique<mv::ComposerWindow>();
        m_composer->resize(1100, 800);
        m_composer->show();
        m_composer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_composer.get()));
    }
    void cleanup() { m_composer.reset(); }

    // Every control a screen reader can land on, and every button, says what it is; a button
    // that shows only a picture says what it does as well.
    void everyControlHasANameOnTheBus()
    {
        QSet<QString> pictureOnly;
        for (QAbstractButton* button : m_composer->findChildren<QAbstractButton*>()) {
            const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            const auto* pictureButton = qobject_cast<mv::PictureButton*>(button);
            const bool captioned = pictureButton && pictureButton->showCaption() &&
                                   !pictureButton->captionEx().isEmpty();
            if (button->isVisible() && button->text().isEmpty() && !captioned && face)
                pictureOnly.insert(face->text(QAccessible::Name));
        }
        QString error;
        const QList<BusObject> objects = walkOverTheBus(&error);
        QVERIFY2(objects.size() > 20, qPrintable(error));
        QStringList nameless;
        QStringList undescribed;
        for (const BusObject& object : objects) {
            if (!object.showing)
                continue;
            const bool button = object.role.endsWith(QLatin1String("button"));
            if ((object.focusable || button) && object.name.isEmpty())
                nameless.append(object.role + QLatin1String(" in ") + object.path);
            if (button && pictureOnly.contains(object.name) && object.description.isEmpty())
                undescribed.append(object.name);
        }
        // QtTest shortens a long message; the whole list goes to the log.
        for (const QString& line : std::as_const(nameless) + undescribed)
            qWarning("%s", qPrintable(line));
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1Char('\n'))));
        QVERIFY2(undescribed.isEmpty(), qPrintable(undescribed.join(QLatin1Char('\n'))));
    }

    // Tab, pressed again and again from the first control, reaches every control of the window.
    void tabReachesEveryControl()
    {
        QSet<QWidget*> stops;
        for (QWidget* widget : m_composer->findChildren<QWidget*>()) {
            if (QWidget* stop = tabStop(widget))
                stops.insert(stop);
        }
        // The address fields, the font lists, the editor, the template list and the strip at least;
        // the tool bars' buttons are reached through the menus and their shortcuts instead.
        QVERIFY2(stops.size() >= 7, qPrintable(QString::number(stops.size())));
        QSet<QWidget*> reached;
        QWidget* first = m_composer->focusWidget() ? m_composer->focusWidget() : *stops.begin();
        first->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 3 * stops.size(); ++i) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            reached.insert(focused);
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QStringList missed;
        for (QWidget* widget : std::as_const(stops)) {
            if (!reached.contains(widget))
                missed.append(QLatin1String(widget->metaObject()->className()) + QLatin1Char(' ') +
                              widget->objectName());
        }
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QLatin1Char('\n'))));
    }

    // The dialogs as a screen reader meets them, each opened as the product opens it (modally):
    // every control has a name, every picture-only button a description, and Tab reaches every
    // control.
    void everyDialogControlHasANameAndATabStop_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const char* dialog :
             {"fsSMTP", "fsConnectionTest", "fsSignIn", "fsResize", "HyperlinkDialog",
              "InsertTableDialog", "TablePropertiesDialog", "SplitCellsDialog", "BackgroundDialog"})
            QTest::newRow(dialog) << dialog;
    }
    void everyDialogControlHasANameAndATabStop()
    {
        QFETCH(QString, dialog);
        m_composer->hide();
        QList<BusObject> objects;
        QString error;
        QString title;
        QSet<QString> pictureOnly;
        QStringList missed;
        testsupport::ModalAnswerer answerer;
        answerer.giveUpAfter(20000).then(dialog, [&](QWidget* window) {
            QVERIFY(QTest::qWaitForWindowActive(window));
            // The mail settings with their advanced area open (Alt+A), the connection test
            // with its result.
            if (dialog == u"fsSMTP") {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
                QTRY_VERIFY(
                    window->findChild<QWidget*>(QStringLiteral("AdvancedBox"))->isVisible());
            }
            if (auto* test = qobject_cast<mv::ConnectionTestDialog*>(window))
                QTRY_VERIFY_WITH_TIMEOUT(test->isFinished(), 20000);
            title = window->windowTitle();
            pictureOnly = pictureOnlyButtons(window);
            objects = walkOverTheBus(&error);
            missed = missedByTab(window);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        runDialog(dialog);
        QVERIFY(answerer.done() && !answerer.gaveUp());
        QVERIFY2(objects.size() > 5, qPrintable(error));
        // The window's own node: its role and its title.
        const auto window = std::find_if(objects.begin(), objects.end(), [&](const BusObject& o) {
            return o.name == title && o.path.count(QLatin1String(" > ")) == 0;
        });
        QVERIFY2(window != objects.end(), qPrintable(title));
        const Unspoken found =
            unspoken(objects, pictureOnly, window->role + QLatin1Char(':') + title);
        QVERIFY2(found.nameless.isEmpty(), qPrintable(found.nameless.join(QLatin1Char('\n'))));
        QVERIFY2(found.undescribed.isEmpty(),
                 qPrintable(found.undescribed.join(QLatin1Char('\n'))));
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QLatin1Char('\n'))));
    }

  private:
    // Opens the dialog named `name` modally, as the product does, until it is closed.
    void runDialog(const QString& name)
    {
        if (name == u"fsSMTP") {
            const std::unique_ptr<mv::SettingsManager> store = mv::createPluginSettingsManager();
            mv::openPluginStore(*store);
            mv::MailSettings settings;
            const QList<mv::MailServerItem> servers{mv::customServerItem()};
            mv::MailSettingsDialog dialog(*store, settings, servers);
            dialog.exec();
        } else if (name == u"fsConnectionTest") {
            // Nothing listens on port 1: the test ends at once with its failure shown.
            mv::MailSettings settings;
            settings.UserName = QStringLiteral("ann@example.org");
            settings.SMTPServer = QStringLiteral("127.0.0.1");
            settings.SMTPPort = 1;
            mv::ConnectionTestDialog dialog(settings, {});
            dialog.exec();
        } else if (name == u"fsSignIn") {
            mv::OAuth2Provider provider;
            provider.name = QStringLiteral("Example");
            provider.signInWith = QStringLiteral("Example");
            mv::OAuth2SignIn signIn(provider);
            mv::SignInWaitDialog dialog(signIn, QUrl(QStringLiteral("https://sign-in.example/a")));
            dialog.exec();
        } else if (name == u"fsResize") {
            const std::unique_ptr<mv::SettingsManager> store = mv::createPluginSettingsManager();
            mv::openPluginStore(*store);
            mv::ResizeDialog dialog;
            dialog.prepare(*store);
            dialog.exec();
        } else if (name == u"HyperlinkDialog") {
            mv::askHyperlink(nullptr, {});
        } else if (name == u"InsertTableDialog") {
            mv::askNewTable(nullptr);
        } else if (name == u"TablePropertiesDialog") {
            mv::askTableLook(nullptr, mv::TableLook{});
        } else if (name == u"SplitCellsDialog") {
            mv::askCellSplit(nullptr, QSize(2, 2));
        } else if (name == u"BackgroundDialog") {
            mv::askPageBackground(nullptr, {});
        } else {
            QFAIL(qPrintable(name));
        }
    }

    std::unique_ptr<mv::ComposerWindow> m_composer;
};

int main(int argc, char** argv)
{
    const testsupport::PrivateXServer xServer;
    if (!xServer.running()) {
        std::fputs("Xvfb could not be started\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    TestComposerAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ComposerAccessibility.moc"
