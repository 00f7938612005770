#pragma once

#include "mail/smtp/DeliveryObserver.h"

#include <QStringList>

#include <functional>

// Notes what delivery tells its observer, and sets the cancel flag when a given progress text
// is shown (as a user clicking Cancel while that text is on screen), or, with DuringUpload, once
// the first part of the message has gone, or, with AfterUpload, once all of it has.
class RecordingObserver : public mv::DeliveryObserver
{
  public:
    static inline const QString DuringUpload = QStringLiteral("(during the upload)");
    static inline const QString AfterUpload = QStringLiteral("(after the upload)");
    QString cancelAtText;
    QStringList events; // "text: ..." and "error: ..." in order
    qint64 workTotal = -1;
    qint64 lastWork = -1;
    int workCalls = 0;
    int pendingEventCalls = 0;
    std::function<void()> atFirstWork; // called when the first part of the text has gone

    void showProgressText(const QString& text) override
    {
        events << QStringLiteral("text: ") + text;
        if (!cancelAtText.isEmpty() && text == cancelAtText)
            m_cancel = true;
    }
    void processPendingEvents() override { ++pendingEventCalls; }
    void workBegin(qint64 total) override { workTotal = total; }
    void work(qint64 sent) override
    {
        lastWork = sent;
        if (++workCalls == 1 && atFirstWork)
            atFirstWork();
        if (cancelAtText == DuringUpload || (cancelAtText == AfterUpload && sent >= workTotal))
            m_cancel = true;
    }
    bool cancelRequested() override { return m_cancel; }
    void showError(const QString& message) override
    {
        events << QStringLiteral("error: ") + message;
    }

  private:
    bool m_cancel = false;
};
