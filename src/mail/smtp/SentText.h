#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTime>

namespace mv {

// What the composer's status bar and mailvane-send say after the server accepted a message.
class SentText
{
    Q_DECLARE_TR_FUNCTIONS(SentText)

  public:
    // "Sent to Bob <bob@example.net>, carol@example.com at 14:02": the To and Cc fields as
    // typed, and the time in the locale's short form without seconds.
    static QString text(const QString& to, const QString& cc, const QTime& at);
};

} // namespace mv
