/*
 * Runs each plug-in dialog modally and presses one key on whatever has the focus in it. The
 * dialog's own code decides what happens. `dialogCase` turns a case name into a `DialogCase`. A
 * `ModalAnswerer` is armed with that case's object name before `run` blocks in `exec()`. Once the
 * window appears, the answerer notes the focused control, calls `prepare`, and sends the key.
 * `run` then turns the dialog's fate into a string, which is compared with the data row. `m_store`
 * is made in `initTestCase` and is used by the resize and mail settings cases.
 */
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PhotoTestHost.h"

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

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>

#include <functional>
#include <memory>

// Every dialog of the plug-in from the keyboard: Enter completes it with its default button from
// the control the dialog gives the focus to at opening, Escape cancels it. Each case opens its
// dialog modally as the product does, and presses the key on the control that has the focus.

using testsupport::ModalAnswerer;

namespace {

// Returns an empty string when no widget has the focus, so a comparison with a control name fails
// instead of crashing.
QString focusedName()
{
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

// A dialog of a case: its object name, and how it is run; the run returns what became of it.
struct DialogCase
{
    QString name;
    // Blocks until the dialog closes; its string is compared verbatim with the row's expected
    // text.
    std::function<QString()> run;
    // Done in the open dialog before the key is pressed.
    std::function<void(QWidget* dialog)> prepare = [](QWidget*) {};
};

// Forms the start of most expected strings, for example "accepted" followed by ", 1 placed".
QString outcome(bool accepted)
{
    return accepted ? QStringLiteral("accepted") : QStringLiteral("cancelled");
}

// A server that answers every connection with a refusal at once, or never answers.
class SmtpRefusal : public QTcpServer
{
  public:
    // `listen` is given no port, so the system picks a free one; callers read it with
    // `serverPort()`. When `answer` is false, connections are accepted but never read, so a test
    // against it stays running.
    explicit SmtpRefusal(bool answer)
    {
        listen(QHostAddress::LocalHost);
        if (answer)
            connect(this, &QTcpServer::newConnection, this, [this] {
                // Drains every pending connection in one pass, since one `newConnection` signal
                // can stand for several.
                while (QTcpSocket* socket = nextPendingConnection()) {
                    socket->write("554 5.3.2 No service here\r\n");
                    socket->disconnectFromHost();
                }
            });
    }
};

// Only the port differs between callers. `FromName` is left empty, which is why a cancelled mail
// settings case ends in "cancelled, ".
mv::MailSettings accountAt(quint16 port)
{
    mv::MailSettings account;
    account.UserName = QStringLiteral("ann@example.org");
    account.Password = QStringLiteral("secret");
    account.SMTPServer = QStringLiteral("127.0.0.1");
    account.SMTPPort = port;
    return account;
}

} // namespace

class TestDialogKeys : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // Created and opened in `initTestCase`. The resize and mail settings cases dereference it, so
    // they rely on that slot having run first.
    std::unique_ptr<mv::SettingsManager> m_store;
    // Holds a single custom server entry, handed to the mail settings dialog.
    QList<mv::MailServerItem> m_servers{mv::customServerItem()};

    // Names not listed here reach `qFatal` and stop the whole test process.
    DialogCase dialogCase(const QString& which)
    {
        if (which == u"resize") {
            return {QStringLiteral("fsResize"), [this] {
                        const QString photo = testsupport::writePicture(
                            m_folder.filePath(QStringLiteral("lake.jpg")), {80, 60}, Qt::darkCyan);
                        // The host lists only the written photo, so `id(0)` refers to it.
                        testsupport::PhotoTestHost host({photo});
                        mv::ResizeDialog dialog;
                        dialog.prepare(*m_store);
                        dialog.setWorkingFolder(m_folder.path());
                        int placed = 0;
                        // Counts placements: Enter must place the dragged photo once and Escape
                        // must place nothing.
                        dialog.setPlacePhoto([&placed](const QString&, int32_t) { ++placed; });
                        dialog.setDraggedPhoto(HostItemRecord{host.id(0)});
                        const bool accepted = dialog.exec() == QDialog::Accepted;
                        return outcome(accepted) + QStringLiteral(", %1 placed").arg(placed);
                    }};
        }
        if (which == u"mail settings") {
            // OK is there once something differs from what is stored: a new display name.
            return {QStringLiteral("fsSMTP"),
                    [this] {
                        // The dialog gets `settings` by reference, and its `FromName` is read
                        // afterwards. "Ann" shows up there only when the dialog was accepted.
                        mv::MailSettings settings = accountAt(25);
                        mv::MailSettingsDialog dialog(*m_store, settings, m_servers);
                        const bool accepted = dialog.exec() == QDialog::Accepted;
                        return outcome(accepted) + QStringLiteral(", ") + settings.FromName;
                    },
                    [](QWidget*) {
                        // Tabs at most ten times looking for `eFromName`. If it is never reached,
                        // "Ann" goes into another field and the row fails on its result.
                        for (int i = 0; i < 10 && focusedName() != u"eFromName"; ++i)
                            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ann"));
                    }};
        }
        if (which == u"connection test, finished" || which == u"connection test, running") {
            const bool finished = which.endsWith(u"finished");
            return {QStringLiteral("fsConnectionTest"),
                    [finished] {
                        // A finished test needs the refusing server; a running one needs the
                        // silent server.
                        SmtpRefusal server(finished);
                        mv::ConnectionTestDialog dialog(accountAt(server.serverPort()), {});
                        dialog.exec();
                        // Escape during a running test gives "cancelled", as does a finished test
                        // whose result reports cancellation.
                        return dialog.isFinished() && !dialog.result().cancelled()
                                   ? QStringLiteral("closed with a result")
                                   : QStringLiteral("cancelled");
                    },
                    [finished](QWidget* dialog) {
                        // The cast relies on the window named `fsConnectionTest` being the dialog
                        // that `run` opened.
                        auto* test = static_cast<mv::ConnectionTestDialog*>(dialog);
                        // Waits up to 20 s for the refusal to finish the test before the key is
                        // pressed. The running case checks instead that the test is still live, so
                        // Escape meets it mid-run.
                        if (finished)
                            QTRY_VERIFY_WITH_TIMEOUT(test->isFinished(), 20000);
                        else
                            QVERIFY(test->isRunning());
                    }};
        }
        if (which == u"sign-in wait") {
            return {QStringLiteral("fsSignIn"), [] {
                        mv::OAuth2Provider provider;
                        provider.name = QStringLiteral("Example");
                        provider.signInWith = QStringLiteral("Example");
                        mv::OAuth2SignIn signIn(provider);
                        // Clearing first means the closer below can fire only after "Copy link"
                        // has put the link on the clipboard.
                        QApplication::clipboard()->clear();
                        const QUrl link(QStringLiteral("https://sign-in.example/authorize?x=1"));
                        mv::SignInWaitDialog dialog(signIn, link);
                        // Enter is "Copy link"; the window waits on for the browser.
                        ModalAnswerer closer;
                        // Returning false keeps the answerer watching other windows. The dialog is
                        // accepted here only once the link is copied, because the dialog itself
                        // keeps waiting.
                        closer.whenever([&](QWidget* window) {
                            if (window != &dialog ||
                                QApplication::clipboard()->text() != link.toString())
                                return false;
                            dialog.accept();
                            return true;
                        });
                        // Only the closer accepts the dialog. Escape rejects it, and the expected
                        // row also wants the sign-in to have ended.
                        const bool waited = dialog.exec() == QDialog::Accepted;
                        return waited ? QStringLiteral("link copied")
                                      : outcome(false) + (signIn.isFinished()
                                                              ? QStringLiteral(", sign-in ended")
                                                              : QStringLiteral(", sign-in on"));
                    }};
        }
        // Wraps an `ask` function in a case whose outcome depends only on whether it returned a
        // value.
        const auto editorDialog = [](const char* name, std::function<bool()> ask) {
            return DialogCase{QLatin1String(name), [ask] { return outcome(ask()); }};
        };
        if (which == u"hyperlink")
            return editorDialog("HyperlinkDialog",
                                [] { return mv::askHyperlink(nullptr, {}).has_value(); });
        if (which == u"insert table")
            return editorDialog("InsertTableDialog",
                                [] { return mv::askNewTable(nullptr).has_value(); });
        if (which == u"table properties")
            return editorDialog("TablePropertiesDialog", [] {
                return mv::askTableLook(nullptr, mv::TableLook{}).has_value();
            });
        if (which == u"split cells")
            return editorDialog("SplitCellsDialog",
                                [] { return mv::askCellSplit(nullptr, QSize(1, 1)).has_value(); });
        if (which == u"background")
            return editorDialog("BackgroundDialog",
                                [] { return mv::askPageBackground(nullptr, {}).has_value(); });
        if (which == u"colour")
            return editorDialog("ColorDialog",
                                [] { return mv::askColour(nullptr, Qt::red).has_value(); });
        if (which == u"picture file")
            return editorDialog("PictureFileDialog", [] {
                return !mv::askPictureFile(nullptr, QStringLiteral("Insert Picture")).isEmpty();
            });
        qFatal("no dialog %s", qPrintable(which));
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The store is created and opened once and shared by every data row.
        m_store = mv::createPluginSettingsManager();
        mv::openPluginStore(*m_store);
    }

    void enterCompletesEscapeCancels_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("opening"); // the control with the focus; "*": any
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        // The key is kept as an `int` in the data and turned back with `Qt::Key(key)` when
        // pressed.
        const int enter = Qt::Key_Return;
        const int escape = Qt::Key_Escape;
        // Each entry gives the case, the control expected to hold the focus at opening, and the
        // result Enter must give.
        const struct
        {
            const char* dialog;
            const char* opening;
            const char* completed;
        } dialogs[] = {
            {"resize", "rbAsis", "accepted, 1 placed"},
            {"mail settings", "eUserName", "accepted, Ann"},
            {"connection test, finished", "bCancel", "closed with a result"},
            {"sign-in wait", "eSignInLink", "link copied"},
            {"hyperlink", "eLinkText", "accepted"},
            {"insert table", "seRows", "accepted"},
            {"table properties", "seBorder", "accepted"},
            {"split cells", "seColumns", "accepted"},
            // Enter on the colour button is OK as well; Space chooses a colour.
            {"background", "bPageColor", "accepted"},
            {"colour", "*", "accepted"},
        };
        for (const auto& row : dialogs)
            QTest::addRow("%s, Enter", row.dialog)
                << row.dialog << row.opening << enter << row.completed;
        // The Escape rows check that cancelling leaves nothing behind: no placed photo, no stored
        // name and no sign-in still running.
        QTest::newRow("resize, Escape") << "resize"
                                        << "rbAsis" << escape << "cancelled, 0 placed";
        QTest::newRow("mail settings, Escape") << "mail settings"
                                               << "eUserName" << escape << "cancelled, ";
        QTest::newRow("connection test, Escape while running")
            << "connection test, running"
            << "bCancel" << escape << "cancelled";
        QTest::newRow("sign-in wait, Escape")
            << "sign-in wait"
            << "eSignInLink" << escape << "cancelled, sign-in ended";
        // These rows take "*", so the opening focus is recorded but not compared.
        for (const char* editor : {"hyperlink", "insert table", "table properties", "split cells",
                                   "background", "colour"})
            QTest::addRow("%s, Escape", editor) << editor << "*" << escape << "cancelled";
        // Enter in the file dialog opens what its list shows; choosing a file is its own story.
        QTest::newRow("picture file, Escape") << "picture file"
                                              << "*" << escape << "cancelled";
    }
    // Tab goes through a form's fields first, then to OK and Cancel.
    void tabGoesThroughTheFieldsBeforeTheButtons()
    {
        QStringList walked;
        ModalAnswerer answerer;
        // Records six focus positions, then leaves with Escape. `askNewTable` then returns no
        // value, which the `QVERIFY` below checks.
        answerer.giveUpAfter(10000).then(QStringLiteral("InsertTableDialog"), [&](QWidget*) {
            for (int i = 0; i < 6; ++i) {
                walked.append(focusedName());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(!mv::askNewTable(nullptr));
        // The sixth name is `seRows` again, which shows that Tab wraps from Cancel back to the
        // first field.
        QCOMPARE(walked,
                 QStringList({"seRows", "seColumns", "seBorder", "bOK", "bCancel", "seRows"}));
    }

    // The format bar's buttons take no focus: in the message, Shift+F10 (or the Menu key) opens
    // the editor's menu, whose letters reach every command and its dialog.
    void editorDialogsFromShiftF10()
    {
        mv::ComposerWindow composer;
        composer.show();
        composer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&composer));
        // F6 moves between panes; up to six presses are allowed for the focus to reach the editor.
        for (int i = 0; i < 6 && focusedName() != u"WYSIWYGEditor"; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(focusedName(), QStringLiteral("WYSIWYGEditor"));
        // Shift+F10, I for "Insert", I for "Insert Table...", Enter for OK.
        QStringList menus;
        ModalAnswerer answerer;
        // Each popup is handled once, keyed by its object name, and only while it is the active
        // popup. A repeated or inactive menu is left to other handlers.
        answerer.whenever([&menus](QWidget* window) {
            auto* menu = qobject_cast<QMenu*>(window);
            if (!menu || menu != QApplication::activePopupWidget() ||
                menus.contains(menu->objectName()))
                return false;
            menus.append(menu->objectName());
            // From a timer of its own: the command's dialog runs inside the key press.
            QTimer::singleShot(0, menu, [menu] { QTest::keyClick(menu, Qt::Key_I); });
            return true;
        });
        // In the table dialog, Enter accepts the default rows and columns.
        answerer.giveUpAfter(10000).then(QStringLiteral("InsertTableDialog"), [](QWidget*) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        // The menus opened by this key run the whole chain: popup, then Insert, then the table
        // dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(answerer.done());
        QVERIFY(!answerer.gaveUp());
        // Checks that exactly two menus were walked, in this order.
        QCOMPARE(menus, QStringList({"RVAPopupMenu1", "InsertMenu"}));
        auto* editor = composer.findChild<QTextEdit*>(QStringLiteral("WYSIWYGEditor"));
        QTRY_VERIFY(editor->textCursor().currentTable());
        // The inserted table has the default column count, which shows that Enter accepted the
        // untouched defaults.
        QCOMPARE(editor->textCursor().currentTable()->columns(), mv::NewTable{}.columns);
    }

    void enterCompletesEscapeCancels()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, opening);
        QFETCH(int, key);
        QFETCH(QString, expected);
        // Built before the answerer is armed, because `run` blocks in `exec()` until the answerer
        // has acted.
        const DialogCase opened = dialogCase(dialog);
        ModalAnswerer answerer;
        QString openingFocus;
        answerer.giveUpAfter(10000).then(opened.name, [&](QWidget* window) {
            // Read before `prepare`, because `prepare` may move the focus, as the mail settings
            // case does with its Tabs.
            openingFocus = focusedName();
            opened.prepare(window);
            QWidget* focused = QApplication::focusWidget();
            // The key must land on a control inside the dialog itself, not on a window left behind
            // it.
            QVERIFY(focused && focused->window() == window);
            QTest::keyClick(focused, Qt::Key(key));
        });
        const QString result = opened.run();
        // Fails when no window with the case's name appeared within the 10 s limit.
        QVERIFY(answerer.done());
        QVERIFY(!answerer.gaveUp());
        // "*" skips the opening-focus check, for dialogs whose first control is not fixed by the
        // plug-in.
        if (opening != u"*")
            QCOMPARE(openingFocus, opening);
        QVERIFY2(result == expected,
                 qPrintable(QStringLiteral("%1 (opening focus: %2)").arg(result, openingFocus)));
    }
};

// Expands to a `main` that creates the application the dialogs need and runs every private slot,
// `initTestCase` first.
QTEST_MAIN(TestDialogKeys)
#include "tst_DialogKeys.moc"
