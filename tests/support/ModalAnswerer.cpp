/*
 * Answers modal windows from a 10 ms polling timer. Each look hands the active modal to the first
 * pending step if it matches, else checks the give-up deadline. It then runs the watches over the
 * visible top-level windows, and last lets the first matching rule answer the active modal. Steps
 * are used once and rules stay. answerDialog wraps a one-step answerer that deletes itself.
 */
#include "tests/support/ModalAnswerer.h"

#include <QAbstractButton>

namespace testsupport {

QWidget* activeModal()
{
    return QApplication::activeModalWidget();
}

void pressBoxButton(QWidget* window, QMessageBox::StandardButton which)
{
    if (auto* box = qobject_cast<QMessageBox*>(window))
        box->button(which)->click();
}

void pressBoxButtonOrFirst(QWidget* window, QMessageBox::StandardButton which)
{
    auto* box = qobject_cast<QMessageBox*>(window);
    if (!box)
        return;
    QAbstractButton* button = box->button(which);
    (button ? button : box->buttons().constFirst())->click();
}

void confirmBox(QWidget* window)
{
    auto* box = qobject_cast<QMessageBox*>(window);
    if (!box)
        return;
    // Prefers OK, then Yes, then the first button, and a box with no buttons is left open.
    QAbstractButton* button = box->button(QMessageBox::Ok);
    if (!button)
        button = box->button(QMessageBox::Yes);
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    if (button)
        button->click();
}

ModalAnswerer::ModalAnswerer(OtherBoxes otherBoxes, QObject* parent) : QObject(parent)
{
    // Added before any other rule, so this confirming rule answers message boxes ahead of kBox
    // rules added later, since the first matching rule wins.
    if (otherBoxes == ConfirmBoxes)
        confirmBoxes();
    connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
    m_timer.start(10);
    m_waiting.start();
}

ModalAnswerer::ModalAnswerer(QMessageBox::StandardButton everyBox) : ModalAnswerer()
{
    always(kBox, [everyBox](QWidget* box) { pressBoxButtonOrFirst(box, everyBox); });
}

ModalAnswerer::ModalAnswerer(std::function<bool(QWidget* window)> watch) : ModalAnswerer()
{
    whenever(std::move(watch));
}

ModalAnswerer& ModalAnswerer::then(const QString& windowName, Action action)
{
    m_steps.append({windowName, std::move(action)});
    return *this;
}

ModalAnswerer& ModalAnswerer::thenPress(QMessageBox::StandardButton button)
{
    return then(kBox, [button](QWidget* box) { pressBoxButton(box, button); });
}

ModalAnswerer& ModalAnswerer::always(const QString& windowName, Action action)
{
    m_rules.append({windowName, std::move(action)});
    return *this;
}

ModalAnswerer& ModalAnswerer::whenever(std::function<bool(QWidget* window)> watch)
{
    m_watches.append(std::move(watch));
    return *this;
}

ModalAnswerer& ModalAnswerer::confirmBoxes()
{
    return always(kBox, confirmBox);
}

ModalAnswerer& ModalAnswerer::giveUpAfter(int ms)
{
    m_giveUpMs = ms;
    // The deadline counts from this call, and again from each answered step.
    m_waiting.restart();
    return *this;
}

bool ModalAnswerer::matches(const QString& windowName, QWidget* window)
{
    return windowName == kBox ? qobject_cast<QMessageBox*>(window) != nullptr
                              : window->objectName() == windowName;
}

void ModalAnswerer::look()
{
    QWidget* window = activeModal();
    // Skipping the last handled window keeps the next step from taking a window whose queued
    // action has not yet closed it.
    if (!m_steps.isEmpty() && window && window->isVisible() && window != m_lastHandled &&
        matches(m_steps.first().windowName, window)) {
        if (auto* box = qobject_cast<QMessageBox*>(window))
            boxTexts.append(box->text());
        m_lastHandled = window;
        m_waiting.restart();
        const Action action = m_steps.takeFirst().action;
        QPointer<QWidget> target(window);
        // The action runs from its own timer event, so a modal it opens spins a nested loop in
        // which this timer still fires, and the QPointer drops the action if the window is gone by
        // then.
        QTimer::singleShot(0, this, [action, target] {
            if (target)
                action(target);
        });
        return;
    }
    // Only pending steps can time out, and only after giveUpAfter has set a non-negative limit.
    if (!m_steps.isEmpty() && m_giveUpMs >= 0 && m_waiting.elapsed() >= m_giveUpMs) {
        qWarning("no window named %s came", qPrintable(m_steps.first().windowName));
        m_steps.clear();
        m_gaveUp = true;
        if (window)
            window->close();
        return;
    }
    for (const auto& watch : std::as_const(m_watches)) {
        for (QWidget* topLevel : QApplication::topLevelWidgets()) {
            // The first watch that reports it has handled a window ends this look, so the rules
            // wait for the next one.
            if (topLevel->isVisible() && watch(topLevel))
                return;
        }
    }
    if (!window)
        return;
    // A rule answers at once, and again whenever its window comes back.
    for (const Step& rule : std::as_const(m_rules)) {
        if (!window->isVisible() || !matches(rule.windowName, window))
            continue;
        if (auto* box = qobject_cast<QMessageBox*>(window))
            boxTexts.append(box->text());
        rule.action(window);
        return;
    }
}

void answerDialog(const QString& objectName, ModalAnswerer::Action answer)
{
    auto* answerer = new ModalAnswerer;
    answerer->giveUpAfter(5000).then(objectName, [answerer, answer](QWidget* dialog) {
        answerer->deleteLater();
        answer(dialog);
    });
    // A dialog that never came: the answerer goes once it has given up.
    auto* reaper = new QTimer(answerer);
    QObject::connect(reaper, &QTimer::timeout, answerer, [answerer] {
        if (answerer->gaveUp())
            answerer->deleteLater();
    });
    reaper->start(100);
}

} // namespace testsupport
