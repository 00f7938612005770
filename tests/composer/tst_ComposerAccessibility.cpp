#include "composer/ComposerWindow.h"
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

  private:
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
