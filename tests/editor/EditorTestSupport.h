#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Helpers for driving the editor's dialogs and pickers from a test.

// Answers the modal dialog named `objectName` that a command is about to open: `answer` runs
// inside the dialog's own event loop and must close it. Gives up after five seconds, closing
// whatever modal window is open, so that a missing dialog fails the test instead of hanging it.
inline void answerDialog(const QString& objectName, std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, objectName, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal && modal->objectName() == objectName;
        if (!found && clock->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (found) {
            answer(modal);
        } else {
            qWarning("no dialog named %s", qPrintable(objectName));
            if (modal)
                modal->close();
        }
    });
    timer->start(10);
}

// The open colour picker, or null.
inline QWidget* openColourPicker()
{
    QWidget* popup = QApplication::activePopupWidget();
    return popup && popup->objectName() == QLatin1String("ColorPicker") ? popup : nullptr;
}

// Picks `colour` from the open colour picker; false when there is no picker or no such swatch.
inline bool pickSwatch(const QColor& colour)
{
    QWidget* picker = openColourPicker();
    if (!picker)
        return false;
    auto* swatch =
        picker->findChild<QAbstractButton*>(QStringLiteral("Swatch_") + colour.name().mid(1));
    if (!swatch)
        return false;
    QTest::mouseClick(swatch, Qt::LeftButton);
    return true;
}

// Chooses `path` in the picture file dialog a command is about to open, typed as a user would.
inline void answerPictureDialog(const QString& path)
{
    answerDialog(QStringLiteral("PictureFileDialog"), [path](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            qWarning("the file dialog has no file name field");
            dialog->close();
            return;
        }
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}
