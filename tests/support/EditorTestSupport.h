#pragma once

#include "tests/support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

// Helpers for driving the editor's dialogs and pickers from a test.
namespace testsupport {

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

} // namespace testsupport
