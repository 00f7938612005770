#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace mv {

// How the host words an error that escaped one of the plug-in's event handlers.
struct PluginErrorText
{
    Q_DECLARE_TR_FUNCTIONS(PluginErrorText)

  public:
    QString summary; // e.g. "The plug-in failed in bSend: ESMTPError: Connection refused"
    QString details; // the plug-in file and the stack trace, one frame a line

    static PluginErrorText compose(const QString& pluginFile, const QString& sender,
                                   const QString& className, const QString& message,
                                   const QStringList& stackTrace);
};

} // namespace mv
