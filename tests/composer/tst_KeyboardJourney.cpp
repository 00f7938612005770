#include "tests/composer/HostLists.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PhotoTestHost.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestFiles.h"

#include "composer/ComposerWindow.h"
#include "composer/PlacedPictures.h"
#include "composer/TemplateApplier.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The whole way from the photos to the delivered message with the keyboard alone: once the
// composer is open, every step is a key pressed on the control that has the focus, as a user
// without a mouse (or a screen reader's user) would press it. Nothing is set on a widget or
// called on it; the controls are only looked at, to know where the focus is.

using testsupport::ModalAnswerer;
using testsupport::PhotoTestHost;
using testsupport::PythonPeer;
using testsupport::TestCertificates;

namespace {

const QString kOurDesigns = QStringLiteral(MAILVANE_BUILD_DIR "/lib/mailvane/Templates");
const QString kAddress = QStringLiteral("ann@example.org");
const QString kPassword = QStringLiteral("s3cret word");
const QString kFromName = QStringLiteral("Ann Lee");
const QString kTo = QStringLiteral("bob@example.net");
const QString kSubject = QStringLiteral("Photos from the lake");
const QString kText = QStringLiteral("Typed without a mouse");
const QString kTemplate = QStringLiteral("Clean Column");
constexpr int kMaxSteps = 40; // Tab or arrow presses before a control counts as unreachable

// The control with the keyboard focus, named as the tests find it: an editable combo box's line
// edit by its box.
QString focusedName()
{
    const QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return {};
    if (focused->objectName().isEmpty() && focused->parentWidget())
        return focused->parentWidget()->objectName();
    return focused->objectName();
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused, "nothing has the keyboard focus");
    QTest::keyClick(focused, Qt::Key(key), modifiers);
}

void type(const QString& text)
{
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused, "nothing has the keyboard focus");
    QTest::keyClicks(focused, text);
}

// Presses `key` until the control named `name` has the focus; false when it never comes.
bool pressUntil(int key, const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < kMaxSteps && focusedName() != name; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return false;
        QTest::keyClick(focused, Qt::Key(key), modifiers);
    }
    if (focusedName() != name)
        qWarning("%s not reached; the focus is on %s", qPrintable(name), qPrintable(focusedName()));
    return focusedName() == name;
}

// A dialog that a failed step leaves open is closed, so that the test ends.
auto closedOnFailure(QWidget* dialog)
{
    return qScopeGuard([dialog = QPointer<QWidget>(dialog)] {
        if (QTest::currentTestFailed() && dialog)
            dialog->close();
    });
}

bool tabTo(const QString& name)
{
    return pressUntil(Qt::Key_Tab, name);
}

QJsonObject readJson(const QByteArray& data)
{
    return QJsonDocument::fromJson(data).object();
}

QJsonObject parseMessage(const QString& eml)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {testsupport::readReceivedScript(), eml});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        qWarning("%s", reader.readAllStandardError().constData());
    return readJson(reader.readAllStandardOutput());
}

} // namespace

class TestKeyboardJourney : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    TestCertificates m_certificates;

  private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QString error;
        QVERIFY2(m_certificates.create(m_folder.filePath(QStringLiteral("pki")), &error),
                 qPrintable(error));
        // The catalogue is read from the Templates folder beside the program.
        const QString templates =
            QCoreApplication::applicationDirPath() + QStringLiteral("/Templates");
        QDir(templates).removeRecursively();
        QVERIFY(QDir().mkpath(templates));
        const QStringList designs = QDir(kOurDesigns).entryList({QStringLiteral("*.TPK")});
        QVERIFY(!designs.isEmpty());
        for (const QString& design : designs)
            QVERIFY(QFile::copy(kOurDesigns + u'/' + design, templates + u'/' + design));
        // The settings of an earlier run would tick what the journey ticks: every run starts as
        // on a first one. The folders are the test's own (mailvane_add_test).
        for (const auto location :
             {QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation}) {
            const QString folder = QStandardPaths::writableLocation(location);
            QVERIFY2(folder.contains(QLatin1String("/tests/home/")), qPrintable(folder));
            QDir(folder).removeRecursively();
        }
    }

    void photoToDeliveredMessage()
    {
        const QString inbox = m_folder.filePath(QStringLiteral("inbox"));
        QVERIFY(QDir().mkpath(inbox));
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(testsupport::aiosmtpdServerScript(),
                              {"--mode", "starttls", "--folder", inbox, "--cert",
                               m_certificates.serverCert, "--key", m_certificates.serverKey,
                               "--user", kAddress, "--password", kPassword},
                              &error),
                 qPrintable(error));

        QStringList photos;
        for (const char* name : {"lake.jpg", "hills.jpg"})
            photos << testsupport::writePicture(m_folder.filePath(QLatin1String(name)), {800, 600},
                                                Qt::darkCyan);
        PhotoTestHost host(photos);
        mv::ComposerWindow composer;
        composertest::fetchHostLists(composer);
        composer.show();
        composer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&composer));
        QVERIFY(QApplication::focusWidget());

        // Every message box is answered with Enter, its default button; none is expected.
        ModalAnswerer boxes;
        boxes.always(ModalAnswerer::kBox, [](QWidget* box) {
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        });

        // F6 to the photo strip, Down to the second photo, Enter to place it. The resize
        // dialog: Down to "Optimize", Tab to the width and height, Enter for OK.
        QVERIFY(pressUntil(Qt::Key_F6, QStringLiteral("PhotosList")));
        press(Qt::Key_Down);
        ModalAnswerer resize;
        resize.giveUpAfter(10000).then(QStringLiteral("fsResize"), [](QWidget* dialog) {
            const auto closeOnFailure = closedOnFailure(dialog);
            QCOMPARE(focusedName(), QStringLiteral("rbAsis"));
            press(Qt::Key_Down);
            QCOMPARE(focusedName(), QStringLiteral("rbOptimize"));
            QVERIFY(tabTo(QStringLiteral("eWidth")));
            type(QStringLiteral("320"));
            QVERIFY(tabTo(QStringLiteral("eHeight")));
            type(QStringLiteral("240"));
            press(Qt::Key_Return);
        });
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(resize.done(), 15000);
        QVERIFY(!resize.gaveUp());
        QTRY_VERIFY(!composer.findChild<QDialog*>(QStringLiteral("fsResize")));
        QCOMPARE(composer.placedPictures().hostItemIds(), QList<int>{host.id(1)});
        const QString placed = composer.placedPictures().files().value(0);
        QCOMPARE(QImageReader(placed).size(), QSize(320, 240));

        // F6 to the template list, arrows to the design, Enter to apply it.
        QTRY_VERIFY(QApplication::activeWindow() == &composer);
        QVERIFY(pressUntil(Qt::Key_F6, QStringLiteral("LBTemplateList")));
        auto* list = composer.findChild<QListWidget*>(QStringLiteral("LBTemplateList"));
        press(Qt::Key_Home);
        for (int i = 0;
             i < kMaxSteps && list->currentItem() && list->currentItem()->text() != kTemplate; ++i)
            press(Qt::Key_Down);
        QVERIFY(list->currentItem());
        QCOMPARE(list->currentItem()->text(), kTemplate);
        press(Qt::Key_Return);
        QTRY_COMPARE(composer.templates().appliedEntryName(), kTemplate);

        // F6 to the message; the text goes where the caret is.
        QVERIFY(pressUntil(Qt::Key_F6, QStringLiteral("WYSIWYGEditor")));
        type(kText);

        // Alt+F, then "t" for "Mail Settings...": the account, field by field with Tab; "Use
        // specific settings" ticked with Space, STARTTLS chosen with the arrow keys, the
        // advanced area opened with Space for the test's certificate authority, Enter for OK.
        ModalAnswerer settings;
        const QString port = QString::number(server.port());
        const QString caFile = m_certificates.caFile;
        settings.giveUpAfter(10000).then(QStringLiteral("fsSMTP"), [port, caFile](QWidget* dialog) {
            const auto closeOnFailure = closedOnFailure(dialog);
            QCOMPARE(focusedName(), QStringLiteral("eUserName"));
            type(kAddress);
            QVERIFY(tabTo(QStringLiteral("ePassword")));
            type(kPassword);
            QVERIFY(tabTo(QStringLiteral("eFromName")));
            type(kFromName);
            QVERIFY(tabTo(QStringLiteral("cbUseSpecific")));
            press(Qt::Key_Space);
            QVERIFY(tabTo(QStringLiteral("eSMTPServer")));
            type(QStringLiteral("localhost"));
            QVERIFY(tabTo(QStringLiteral("ePort")));
            type(port);
            QVERIFY(tabTo(QStringLiteral("cbNoSecure")));
            QVERIFY(pressUntil(Qt::Key_Right, QStringLiteral("cbUseTLS")));
            QVERIFY(tabTo(QStringLiteral("bAdvanced")));
            press(Qt::Key_Space);
            QVERIFY(tabTo(QStringLiteral("eExtraCAFile")));
            type(caFile);
            press(Qt::Key_Return);
        });
        press(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_T);
        QTRY_VERIFY_WITH_TIMEOUT(settings.done(), 15000);
        QVERIFY(!settings.gaveUp());
        QTRY_VERIFY(!composer.findChild<QDialog*>(QStringLiteral("fsSMTP")) ||
                    !composer.findChild<QDialog*>(QStringLiteral("fsSMTP"))->isVisible());
        // The composer has the keyboard again.
        QTRY_VERIFY(QApplication::activeWindow() == &composer);

        // F6 to the recipients, Tab to the subject, Ctrl+Return to send.
        QVERIFY(pressUntil(Qt::Key_F6, QStringLiteral("cbTo")));
        type(kTo);
        QVERIFY(tabTo(QStringLiteral("cbSubject")));
        type(kSubject);
        // Send asks for the settings when they are incomplete: that would be a failure here.
        ModalAnswerer settingsAgain;
        settingsAgain.always(QStringLiteral("fsSMTP"), [](QWidget* dialog) {
            dialog->close();
            QFAIL("the mail settings came up again");
        });
        press(Qt::Key_Return, Qt::ControlModifier);

        const QString eml = QDir(inbox).filePath(QStringLiteral("message-1.eml"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(eml), 30000);
        QVERIFY2(boxes.boxTexts.isEmpty(), qPrintable(boxes.boxTexts.join(u'|')));
        const QJsonObject envelope =
            readJson(testsupport::readFile(QDir(inbox).filePath(QStringLiteral("message-1.json"))));
        QCOMPARE(envelope.value("auth").toArray().at(1).toString(), kAddress);
        QVERIFY(!envelope.value("tls").toString().isEmpty());
        QCOMPARE(envelope.value("rcpt_tos").toArray().at(0).toString(), kTo);
        const QJsonObject message = parseMessage(eml);
        QCOMPARE(message.value("subject").toString(), kSubject);
        QCOMPARE(message.value("from").toString(),
                 QStringLiteral("%1 <%2>").arg(kFromName, kAddress));
        QVERIFY2(message.value("html").toString().contains(kText),
                 qPrintable(message.value("html").toString()));
        // The photo as the resize dialog made it, once.
        int photoParts = 0;
        for (const auto& image : message.value("images").toArray())
            photoParts += image.toObject().value("sha256").toString() ==
                          QString::fromLatin1(testsupport::fileSha256(placed));
        QCOMPARE(photoParts, 1);
    }
};

QTEST_MAIN(TestKeyboardJourney)
#include "tst_KeyboardJourney.moc"
