#include "host/core/HostSession.h"
#include "host/core/PhotoCatalog.h"
#include "host/core/PluginLibrary.h"
#include "tests/support/DocumentPictures.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <xcb/xcb.h>

// One run of the product as a user has it, from the host's execute_plugin2 to a delivered
// message: the reference host's own functions (this program exports them, as mailvane-host does)
// over the bundled sample photos, the real plug-in loaded from the build tree, the windows driven
// by object name with the mouse and keyboard on a private X server (drag and drop needs a real
// window system), a real SMTP server with STARTTLS and a logon. The received message is read by
// Python's email package and shown by headless Chromium; the composer's own picture of the
// message and Chromium's are kept beside each other under tests/artefacts/one-run/ of the build.

using testsupport::documentPictures;
using testsupport::PythonPeer;
using testsupport::readFile;
using testsupport::TestCertificates;

namespace {

const QString kBuildDir = QStringLiteral(MAILVANE_BUILD_DIR);
const QString kPlugin = kBuildDir + QStringLiteral("/lib/mailvane/Mailvane.so");
const QString kSamples = testsupport::samplePhotos();
const QString kArtefacts = kBuildDir + QStringLiteral("/tests/artefacts/one-run");
const QString kServer = testsupport::aiosmtpdServerScript();
const QString kReader = testsupport::readReceivedScript();
const QString kRenderer = QStringLiteral(TEST_SOURCE_DIR "/render_received.py");

const QString kAddress = QStringLiteral("ann@example.org");
const QString kPassword = QStringLiteral("Tr0ub4dor&3 h0rse");
const QString kFromName = QStringLiteral("Ann Lee");
const QString kTo = QStringLiteral("Bob Stone <bob@example.net>");
const QString kSubject = QStringLiteral("Holiday photos \u2014 \u00e9t\u00e9");
const QString kGreeting = QStringLiteral("Dear Bob, greetings from the mountains!");
const QString kBoldWord = QStringLiteral("greetings");
const QString kColouredWord = QStringLiteral("mountains");
const QColor kColour(0xff, 0x00, 0x00);
const QStringList kListItems{QStringLiteral("Swimming in the lake at dawn"),
                             QStringLiteral("A walk through the forest")};
const QString kLinkLead = QStringLiteral("All the pictures: ");
const QString kLinkText = QStringLiteral("our album");
const QString kLinkTarget = QStringLiteral("https://photos.example.org/alps-2023");
const QString kTemplate = QStringLiteral("Holiday Journal");
// The photos the host has selected, and the one dragged from the strip later.
const QStringList kSelected{QStringLiteral("alpine-lake.jpg"), QStringLiteral("harbour-boats.png"),
                            QStringLiteral("sunset-coast.jpg")};
const QString kDragged = QStringLiteral("forest-path.jpg");
// A fact the host reads from the first photo's IPTC data, which the design shows.
const QString kAlpineLakeCity = QStringLiteral("Sils im Engadin");

constexpr int kStepTimeoutMs = 60 * 1000;

QWidget* visibleWindow(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name) && window->isVisible())
            return window;
    }
    return nullptr;
}

QWidget* activeModal(const char* name)
{
    QWidget* modal = testsupport::activeModal();
    return modal && modal->isVisible() && modal->objectName() == QLatin1String(name) ? modal
                                                                                     : nullptr;
}

template <class T = QWidget> T* child(QWidget* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

// The paragraph that holds text, and the format the text is drawn with.
QTextBlock blockOf(const QTextEdit* editor, const QString& text)
{
    return editor->document()->find(text).block();
}

QTextCharFormat formatOf(const QTextEdit* editor, const QString& text)
{
    QTextCursor found = editor->document()->find(text);
    if (found.isNull())
        return {};
    // A cursor has the format of the character before it: one letter in, the word's first.
    QTextCursor first(editor->document());
    first.setPosition(found.selectionStart() + 1);
    return first.charFormat();
}

// A word double-clicked where the editor shows it.
void doubleClickWord(QTextEdit* editor, const QString& word)
{
    QTextCursor middle(editor->document());
    middle.setPosition(editor->document()->find(word).selectionStart() + int(word.size() / 2));
    const QPoint at = editor->cursorRect(middle).center();
    QTest::mouseDClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Whether the window has the keyboard, as both the X server and Qt see it. Fields remember what
// was typed when the keyboard leaves them, and a popup closes when its window loses the
// keyboard. When a dialog closes, a window manager gives the keyboard back to the window below;
// the private X server has none, so the keyboard goes back to the window here (a user's click).
// Asking the X server also brings every focus event it sent before the answer, so a late one
// cannot take the keyboard away after this has seen the window holding it.
bool holdsKeyboard(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!window || !x11)
        return false;
    xcb_connection_t* connection = x11->connection();
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &free);
    const bool held = focus && focus->focus == window->winId();
    if (!held)
        window->activateWindow();
    return held && QApplication::activeWindow() == window;
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A check box or radio button is clicked on its mark; its widget may be much wider than its
// caption.
void clickMark(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

// Typed as a keyboard sends it; characters beyond ASCII arrive as text without a key code, as
// from a keyboard layout or an input method.
void typeInto(QWidget* widget, const QString& text)
{
    widget->setFocus();
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// A picture copied from another program: a gradient with a bright square, 400 x 300.
QImage copiedPicture()
{
    QImage picture(400, 300, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 400, 300);
    gradient.setColorAt(0, QColor(30, 90, 160));
    gradient.setColorAt(1, QColor(240, 200, 80));
    painter.fillRect(picture.rect(), gradient);
    painter.fillRect(QRect(150, 100, 100, 100), QColor(250, 250, 250));
    return picture;
}

QJsonObject runJsonTool(const QString& script, const QStringList& arguments, QString* error)
{
    QProcess tool;
    tool.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + arguments);
    if (!tool.waitForFinished(180000) || tool.exitCode() != 0) {
        *error = QString::fromUtf8(tool.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
}

QStringList strings(const QJsonArray& array)
{
    QStringList list;
    for (const QJsonValue& value : array)
        list.append(value.toString());
    return list;
}

// The user at the keyboard: steps in order, each waiting until what it acts on is on screen and
// then acting from a timer of its own, since an act may open a window with a modal loop of its
// own in which the next steps must still run. A message box nobody expected, or a step that waits
// in vain, is a problem: the run is then wound down (every window cancelled, the composer closed)
// so that the host's call returns.
class User : public QObject
{
  public:
    using Ready = std::function<bool()>;
    using Act = std::function<void()>;

    User() { scheduleTick(); }

    void then(const QString& what, Ready ready, Act act = {})
    {
        m_steps.append({what, std::move(ready), std::move(act)});
    }
    bool done() const { return m_next >= m_steps.size() && !m_giveUp; }
    QStringList problems;
    QStringList stepsDone;

    void problem(const QString& text)
    {
        problems.append(text);
        m_giveUp = true;
    }

  private:
    struct Step
    {
        QString what;
        Ready ready;
        Act act;
    };

    void scheduleTick()
    {
        QTimer::singleShot(20, this, [this] { tick(); });
    }

    void tick()
    {
        scheduleTick();
        if (m_giveUp) {
            windDown();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(testsupport::activeModal())) {
            problem(QStringLiteral("unexpected message box: ") + box->text());
            return;
        }
        if (m_next >= m_steps.size())
            return;
        const Step& step = m_steps[m_next];
        if (!m_waiting.isValid())
            m_waiting.start();
        if (!step.ready()) {
            if (m_waiting.hasExpired(kStepTimeoutMs))
                problem(QStringLiteral("waited in vain for: ") + step.what +
                        QStringLiteral(" (on screen: ") + screen() + u')');
            return;
        }
        m_waiting.invalidate();
        ++m_next;
        stepsDone.append(step.what);
        if (step.act)
            QTimer::singleShot(0, this, step.act);
    }

    // What a user would see: the visible windows, the modal one marked.
    static QString screen()
    {
        QStringList shown;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            QString name = window->objectName();
            if (window == testsupport::activeModal())
                name += QStringLiteral(" (modal)");
            if (auto* editor = window->findChild<QTextEdit*>(QStringLiteral("WYSIWYGEditor")))
                name += QStringLiteral(" showing ") + documentPictures(editor).join(u' ');
            shown.append(name);
        }
        return shown.join(QStringLiteral(", "));
    }

    void windDown()
    {
        QWidget* modal = testsupport::activeModal();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* button = box->button(QMessageBox::Yes);
            (button ? button : box->button(QMessageBox::Ok))->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else if (QWidget* composer = visibleWindow("fsMainForm")) {
            composer->close();
        }
    }

    QList<Step> m_steps;
    qsizetype m_next = 0;
    QElapsedTimer m_waiting;
    bool m_giveUp = false;
};

} // namespace

class TestOneRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    TestCertificates m_certificates;

    static QString dataHome() { return qEnvironmentVariable("XDG_DATA_HOME"); }
    static QString cacheHome() { return qEnvironmentVariable("XDG_CACHE_HOME"); }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QString error;
        QVERIFY2(m_certificates.create(m_folder.filePath(QStringLiteral("pki")), &error),
                 qPrintable(error));
        QVERIFY(QFileInfo::exists(kPlugin));
        // A new user every time: no account, no history from an earlier run of this test. Only
        // a home of the build tree's is emptied.
        const QString home = QDir::homePath();
        QVERIFY2(home.startsWith(kBuildDir + QStringLiteral("/tests/home/")), qPrintable(home));
        for (const QString& folder :
             {qEnvironmentVariable("XDG_CONFIG_HOME"), dataHome(), cacheHome()}) {
            QVERIFY(folder.startsWith(home));
            QDir(folder).removeRecursively();
        }
        QDir(kArtefacts).removeRecursively();
        QVERIFY(QDir().mkpath(kArtefacts));
    }

    void fromTheHostToTheInbox()
    {
        // The server the user's account points at: STARTTLS required before the logon.
        const QString inbox = m_folder.filePath(QStringLiteral("inbox"));
        QVERIFY(QDir().mkpath(inbox));
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(kServer,
                              {"--mode", "starttls", "--folder", inbox, "--cert",
                               m_certificates.serverCert, "--key", m_certificates.serverKey,
                               "--user", kAddress, "--password", kPassword},
                              &error),
                 qPrintable(error));

        // The host: every sample photo in its list, three of them selected.
        QStringList photos;
        for (const QString& name : QDir(kSamples).entryList(QDir::Files, QDir::Name))
            photos.append(QDir(kSamples).filePath(name));
        mv::PhotoCatalog catalog(photos);
        QList<qsizetype> selection;
        for (const QString& name : kSelected)
            selection.append(photos.indexOf(QDir(kSamples).filePath(name)));
        QVERIFY(!selection.contains(-1));
        catalog.setSelection(selection);
        mv::HostSession session(std::move(catalog));
        QStringList hostErrors;
        session.setErrorReporter([&hostErrors](const QString& summary, const QString& details) {
            hostErrors.append(summary + u' ' + details);
        });
        mv::PluginLibrary plugin;
        QVERIFY2(plugin.load(kPlugin), qPrintable(plugin.errorString()));

        User user;
        QTextEdit* editor = nullptr;
        const auto composer = [] { return visibleWindow("fsMainForm"); };
        // Nothing above the composer, which is itself shown modally, and the keyboard on it.
        const auto idle = [&composer] {
            const QWidget* modal = testsupport::activeModal();
            return (!modal || modal->objectName() == u"fsMainForm") &&
                   !QApplication::activePopupWidget() && holdsKeyboard(composer());
        };
        const auto pictures = [&editor] { return documentPictures(editor); };
        bool progressShown = false;
        qsizetype picturesBeforePaste = -1;
        QStringList picturesAtSend;

        // First activation: the resize dialog for the selected photos; "Optimize" at its sizes.
        user.then(
            "the resize dialog for the selected photos", [] { return activeModal("fsResize"); },
            [] {
                QWidget* dialog = activeModal("fsResize");
                clickMark(child(dialog, "rbOptimize"));
                QTest::mouseClick(child(dialog, "bOK"), Qt::LeftButton);
            });
        // The tool buttons have their theme's pictures under X too, where a platform theme has
        // looked up icons before the plug-in chose its fallback theme.
        bool themePictures = false;
        user.then(
            "the three photos placed",
            [&] {
                editor = child<QTextEdit>(composer(), "WYSIWYGEditor");
                return idle() && pictures().size() == 3;
            },
            [&] { themePictures = QIcon::hasThemeIcon(QStringLiteral("format-text-bold")); });

        // A photo dragged from the strip and dropped at the end of the message.
        user.then(
            "the strip ready to drag from", [&] { return composer() && idle(); },
            [&] {
                auto* strip = child<QTableView>(composer(), "PhotosList");
                const QModelIndex item =
                    strip->model()->index(photos.indexOf(QDir(kSamples).filePath(kDragged)), 0);
                strip->scrollTo(item);
                QWidget* cells = strip->viewport();
                QWidget* page = editor->viewport();
                QTextCursor end(editor->document());
                end.movePosition(QTextCursor::End);
                editor->setTextCursor(end);
                editor->ensureCursorVisible();
                // After the last picture, which may reach the right edge of the page.
                const QRect caret = editor->cursorRect(end);
                const QPoint drop(std::min(caret.center().x(), page->width() - 20),
                                  caret.center().y());
                // The pointer crosses to the editor and lets go there while the drag runs.
                QTimer::singleShot(150, page, [page, drop] {
                    sendMouse(page, QEvent::MouseMove, drop - QPoint(5, 0), Qt::NoButton,
                              Qt::LeftButton);
                    sendMouse(page, QEvent::MouseMove, drop, Qt::NoButton, Qt::LeftButton);
                    QTimer::singleShot(150, page, [page, drop] {
                        sendMouse(page, QEvent::MouseButtonRelease, drop, Qt::LeftButton,
                                  Qt::NoButton);
                    });
                });
                const QPoint press = strip->visualRect(item).center();
                sendMouse(cells, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
                // Returns when the drag is over.
                sendMouse(cells, QEvent::MouseMove, press + QPoint(0, 16), Qt::NoButton,
                          Qt::LeftButton);
            });
        user.then(
            "the resize dialog for the dropped photo", [] { return activeModal("fsResize"); },
            [] { QTest::mouseClick(child(activeModal("fsResize"), "bOK"), Qt::LeftButton); });
        user.then(
            "the dropped photo placed", [&] { return idle() && pictures().size() == 4; },
            [&] {
                // One of our designs, chosen in the template list.
                auto* list = child<QListWidget>(composer(), "LBTemplateList");
                const QList<QListWidgetItem*> found = list->findItems(kTemplate, Qt::MatchExactly);
                if (found.size() != 1) {
                    user.problem(kTemplate + QStringLiteral(" is not in the template list"));
                    return;
                }
                list->scrollToItem(found.first());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(found.first()).center());
            });
        // Written at the top, above the design: a greeting, two lines, a link.
        user.then(
            "the design around the four photos",
            [&] {
                return idle() && editor->toPlainText().contains(kAlpineLakeCity) &&
                       pictures().filter(QStringLiteral(".jpg")).size() > 4;
            },
            [&] {
                QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
                for (const QString& line : {kGreeting, kListItems[0], kListItems[1]}) {
                    typeInto(editor, line);
                    QTest::keyClick(editor, Qt::Key_Return);
                }
                typeInto(editor, kLinkLead);
                QTest::mouseClick(child(composer(), "bHyperlink"), Qt::LeftButton);
            });
        user.then(
            "the link dialog", [] { return activeModal("HyperlinkDialog"); },
            [] {
                QWidget* dialog = activeModal("HyperlinkDialog");
                typeInto(child(dialog, "eLinkText"), kLinkText);
                typeInto(child(dialog, "eLinkTarget"), kLinkTarget);
                QTest::mouseClick(child(dialog, "bOK"), Qt::LeftButton);
            });
        // The two lines made a bulleted list: from the second line, Shift+Down, "Bullets".
        user.then(
            "the link in the message",
            [&] { return idle() && editor->toPlainText().contains(kLinkLead + kLinkText); },
            [&] {
                editor->setFocus();
                QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
                QTest::keyClick(editor, Qt::Key_Down);
                QTest::keyClick(editor, Qt::Key_Down, Qt::ShiftModifier);
                QTest::mouseClick(child(composer(), "bBullets"), Qt::LeftButton);
            });
        // A word made bold and another red: each double-clicked, then its button.
        user.then(
            "the list", [&] { return idle() && blockOf(editor, kListItems[1]).textList(); },
            [&] { doubleClickWord(editor, kBoldWord); });
        user.then(
            "the word to make bold selected",
            [&] { return idle() && editor->textCursor().selectedText() == kBoldWord; },
            [&] { QTest::mouseClick(child(composer(), "bBold"), Qt::LeftButton); });
        user.then(
            "the bold word",
            [&] { return idle() && formatOf(editor, kBoldWord).fontWeight() >= QFont::Bold; },
            [&] { doubleClickWord(editor, kColouredWord); });
        user.then(
            "the word to colour selected",
            [&] { return idle() && editor->textCursor().selectedText() == kColouredWord; },
            [&] { QTest::mouseClick(child(composer(), "bTextcolor"), Qt::LeftButton); });
        user.then(
            "the colour picker",
            [] {
                QWidget* popup = QApplication::activePopupWidget();
                return popup && popup->objectName() == u"ColorPicker";
            },
            [] {
                QTest::mouseClick(
                    child(QApplication::activePopupWidget(),
                          qPrintable(QStringLiteral("Swatch_") + kColour.name().mid(1))),
                    Qt::LeftButton);
            });
        user.then(
            "the coloured word",
            [&] {
                return idle() && formatOf(editor, kColouredWord).foreground().color() == kColour;
            },
            [&] {
                // The addresses and subject in their fields.
                typeInto(child<QComboBox>(composer(), "cbTo")->lineEdit(), kTo);
                typeInto(child<QComboBox>(composer(), "cbSubject")->lineEdit(), kSubject);
                // A picture copied in another program, pasted at the end of the message.
                picturesBeforePaste = pictures().size();
                QApplication::clipboard()->setImage(copiedPicture());
                editor->setFocus();
                QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            });
        user.then(
            "the resize dialog for the pasted picture", [] { return activeModal("fsResize"); },
            [] { QTest::mouseClick(child(activeModal("fsResize"), "bOK"), Qt::LeftButton); });
        user.then(
            "the pasted picture placed",
            [&] { return idle() && pictures().size() == picturesBeforePaste + 1; },
            [&] {
                picturesAtSend = pictures();
                child<QAbstractButton>(composer(), "bSend")->click();
            });

        // No account yet: Send opens the mail settings, where the user sets up a server of
        // their own with STARTTLS and the certificate authority that signed its certificate.
        user.then(
            "the mail settings dialog", [] { return activeModal("fsSMTP"); },
            [&] {
                QWidget* dialog = activeModal("fsSMTP");
                typeInto(child(dialog, "eUserName"), kAddress);
                typeInto(child(dialog, "ePassword"), kPassword);
                typeInto(child(dialog, "eFromName"), kFromName);
                clickMark(child(dialog, "cbUseSpecific"));
                auto* serverField = child<QLineEdit>(dialog, "eSMTPServer");
                serverField->clear();
                typeInto(serverField, QStringLiteral("localhost"));
                auto* portField = child<QLineEdit>(dialog, "ePort");
                portField->clear();
                typeInto(portField, QString::number(server.port()));
                clickMark(child(dialog, "cbUseTLS"));
                QTest::mouseClick(child(dialog, "bAdvanced"), Qt::LeftButton);
                typeInto(child(dialog, "eExtraCAFile"), m_certificates.caFile);
                QTest::mouseClick(child(dialog, "bOK"), Qt::LeftButton);
            });
        user.then(
            "the message delivered",
            [&] {
                if (visibleWindow("fsProgress"))
                    progressShown = true;
                return idle() && QFileInfo::exists(inbox + QStringLiteral("/message-1.eml"));
            },
            [&] {
                // The composer's own picture of the message from its top, as tall as the screen
                // allows.
                QWidget* window = composer();
                window->resize(1000, 1000);
                QTest::qWait(200);
                editor->verticalScrollBar()->setValue(0);
                window->grab().save(kArtefacts + QStringLiteral("/composer.png"));
                child<QAction>(window, "Exit1")->trigger();
            });

        plugin.execute(0);
        plugin.unload();
        QVERIFY2(user.problems.isEmpty(),
                 qPrintable(user.problems.join(u'\n') + QStringLiteral("\nafter: ") +
                            user.stepsDone.join(QStringLiteral(", "))));
        QVERIFY(user.done());
        QVERIFY2(hostErrors.isEmpty(), qPrintable(hostErrors.join(u'\n')));
        QVERIFY(session.composerWindow() != 0);
        QVERIFY(progressShown);
        QVERIFY(themePictures);

        // Delivered over STARTTLS after the logon with the address.
        const QJsonObject envelope =
            QJsonDocument::fromJson(readFile(inbox + QStringLiteral("/message-1.json"))).object();
        QVERIFY2(envelope["tls"].toString().startsWith(u"TLSv1."),
                 qPrintable(envelope["tls"].toString()));
        QCOMPARE(envelope["auth"].toArray().at(1).toString(), kAddress);
        QCOMPARE(envelope["mail_from"].toString(), kAddress);
        QCOMPARE(strings(envelope["rcpt_tos"].toArray()),
                 QStringList{QStringLiteral("bob@example.net")});
        QVERIFY(!QFile::exists(inbox + QStringLiteral("/message-2.eml")));
        const QString eml = kArtefacts + QStringLiteral("/message.eml");
        QVERIFY(QFile::copy(inbox + QStringLiteral("/message-1.eml"), eml));

        // The message as Python's email package reads it: every picture the HTML shows is a
        // part of it, the photos, the dropped one and the pasted one among them.
        const QJsonObject message = runJsonTool(kReader, {eml}, &error);
        QVERIFY2(!message.isEmpty(), qPrintable(error));
        QCOMPARE(message["subject"].toString(), kSubject);
        QCOMPARE(message["to"].toString(), kTo);
        QCOMPARE(message["from"].toString(), kFromName + QStringLiteral(" <") + kAddress + u'>');
        QCOMPARE(message["top_type"].toString(), QStringLiteral("multipart/related"));
        QVERIFY2(message["defects"].toArray().isEmpty(),
                 qPrintable(strings(message["defects"].toArray()).join(u'\n')));
        QVERIFY2(message["unresolved"].toArray().isEmpty(),
                 qPrintable(strings(message["unresolved"].toArray()).join(u' ')));
        const QStringList references = strings(message["references"].toArray());
        QStringList partIds;
        for (const QJsonValue& part : message["images"].toArray())
            partIds.append(part.toObject()["cid"].toString());
        QStringList photoParts;
        for (const QString& photo : kSelected + QStringList{kDragged}) {
            photoParts.append(QFileInfo(photo).completeBaseName() + QStringLiteral(".jpg"));
            QVERIFY2(references.contains(photoParts.last()), qPrintable(photoParts.last()));
        }
        // The design's own pictures and the pasted one travel too, each once.
        QVERIFY2(partIds.size() == QSet<QString>(partIds.cbegin(), partIds.cend()).size(),
                 qPrintable(partIds.join(u' ')));
        QCOMPARE(partIds.size(),
                 QSet<QString>(picturesAtSend.cbegin(), picturesAtSend.cend()).size());
        const QString html = message["html"].toString();
        for (const QString& text : kListItems + QStringList{kLinkText, kAlpineLakeCity})
            QVERIFY2(html.contains(text), qPrintable(text));
        QVERIFY(html.contains(QStringLiteral("href=\"") + kLinkTarget + u'"'));

        // The message as a mail program shows it: Chromium draws the HTML with the pictures of
        // the message's own parts (received.png beside composer.png).
        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        QVERIFY2(!chromium.isEmpty(), "chromium is not installed");
        const QJsonObject shown = runJsonTool(
            kRenderer, {eml, kArtefacts, QStringLiteral("--chromium"), chromium}, &error);
        QVERIFY2(!shown.isEmpty(), qPrintable(error));
        QVERIFY(shown["unresolved"].toArray().isEmpty());
        QSet<QString> shownParts;
        for (const QJsonValue& value : shown["pictures"].toArray()) {
            const QJsonObject picture = value.toObject();
            const QString cid = picture["cid"].toString();
            QVERIFY2(picture["loaded"].toBool() && picture["shown"].toBool(true),
                     qPrintable(cid + u' ' + picture["src"].toString()));
            shownParts.insert(cid);
            // "Optimize" at its first size; the dropped photo as the dialog kept it.
            if (photoParts.contains(cid)) {
                QVERIFY2(picture["width"].toInt() <= 640 && picture["height"].toInt() <= 480,
                         qPrintable(cid));
            }
        }
        QCOMPARE(shownParts, QSet<QString>(partIds.cbegin(), partIds.cend()));
        const QString text = shown["text"].toString().replace(QChar(0xa0), u' ');
        for (const QString& expected :
             QStringList{kGreeting, kLinkLead + kLinkText, kAlpineLakeCity} + kListItems)
            QVERIFY2(text.contains(expected),
                     qPrintable(expected + QStringLiteral(" in\n") + text));
        const QJsonArray runs = shown["runs"].toArray();
        const auto run = [&runs](const QString& text) {
            for (const QJsonValue& value : runs) {
                if (value.toObject()["text"].toString() == text)
                    return value.toObject();
            }
            return QJsonObject{{QStringLiteral("missing"), text}};
        };
        QVERIFY2(run(kBoldWord)["bold"].toBool(), qPrintable(QJsonDocument(runs).toJson()));
        QVERIFY(!run(QStringLiteral("Dear Bob,"))["bold"].toBool(true));
        QCOMPARE(run(kColouredWord)["colour"].toString(), QStringLiteral("rgb(255, 0, 0)"));
        for (const QString& item : kListItems)
            QCOMPARE(run(item)["list"].toString(), QStringLiteral("ul"));
        QCOMPARE(run(kLinkText)["link"].toString(), kLinkTarget);
        const QImage received(kArtefacts + QStringLiteral("/received.png"));
        QCOMPARE(received.width(), 1000);
        QVERIFY(received.height() >= 1000);

        // Closing wrote the history and left no working folder behind.
        const QString userData = dataHome() + QStringLiteral("/Vistrel/Mailvane");
        QVERIFY(
            readFile(userData + QStringLiteral("/LastRecipients.ini")).contains("bob@example.net"));
        QVERIFY(QString::fromUtf8(readFile(userData + QStringLiteral("/LastSubjects.ini")))
                    .contains(kSubject));
        const QString working = cacheHome() + QStringLiteral("/Temp/Vistrel/Mailvane");
        QVERIFY2(!QFileInfo::exists(working),
                 qPrintable(
                     QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ')));
        // The password is stored, but not as it was typed.
        const QByteArray store = readFile(qEnvironmentVariable("XDG_CONFIG_HOME") +
                                          QStringLiteral("/mailvane/user-registry.db"));
        QVERIFY(!store.isEmpty());
        QVERIFY(!store.contains(kPassword.toUtf8()));
    }
};

int main(int argc, char** argv)
{
    testsupport::PrivateXServer server;
    if (!server.running()) {
        std::fputs("Xvfb could not be started\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    TestOneRun test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_OneRun.moc"
