#pragma once

#include "tests/support/ModalAnswerer.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>

#include <functional>

// Answers the windows a run of the plug-in opens, as a user would: message boxes are confirmed
// (their texts recorded) and the composer is closed once it has been shown and activated.
class WindowDismisser : public testsupport::ModalAnswerer
{
  public:
    explicit WindowDismisser(QObject* parent = nullptr) : ModalAnswerer(LeaveBoxes, parent)
    {
        whenever([this](QWidget* w) { return dismiss(w); });
    }

    ~WindowDismisser() override
    {
        if (onDestroy)
            onDestroy(*this);
    }

    QStringList messages;          // texts of the message boxes, in order
    QList<bool> composerAtMessage; // whether the composer existed when each box was shown
    int composerShown = 0;
    int resizeShown = 0;
    std::function<void(QWidget*)> onComposer; // runs once the composer is up, before closing it
    std::function<void(const WindowDismisser&)> onDestroy; // to read the findings out in time

    static QWidget* findTopLevel(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name)
                return w;
        return nullptr;
    }

  private:
    bool dismiss(QWidget* w)
    {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            messages.append(box->text());
            composerAtMessage.append(findTopLevel(QStringLiteral("fsMainForm")) != nullptr);
            box->accept();
            return true;
        }
        // The resize dialog of the first activation is answered with Cancel.
        if (w->objectName() == QLatin1String("fsResize")) {
            ++resizeShown;
            w->close();
            return true;
        }
        if (w->objectName() == QLatin1String("fsMainForm") && w->isActiveWindow()) {
            ++composerShown;
            if (onComposer)
                onComposer(w);
            w->close();
            return true;
        }
        return false;
    }
};
