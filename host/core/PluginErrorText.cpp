/*
 * Composes the one-line summary and the multi-line details for a plug-in error, leaving out the
 * sender and class when they are empty.
 */
#include "host/core/PluginErrorText.h"

namespace mv {

PluginErrorText PluginErrorText::compose(const QString& pluginFile, const QString& sender,
                                         const QString& className, const QString& message,
                                         const QStringList& stackTrace)
{
    PluginErrorText text;
    //: Put into "The plug-in failed%1: %2" after "failed"; %1 names the control.
    const QString where = sender.isEmpty() ? QString() : tr(" in %1").arg(sender);
    const QString what = className.isEmpty() ? message : className + QStringLiteral(": ") + message;
    //: %1 is " in <control>" or nothing; %2 is the error.
    text.summary = tr("The plug-in failed%1: %2").arg(where, what);
    QStringList lines;
    if (!pluginFile.isEmpty())
        lines.append(tr("Plug-in: %1").arg(pluginFile));
    lines.append(tr("Stack trace:"));
    if (stackTrace.isEmpty())
        lines.append(tr("  (none)"));
    // Frames are numbered from 0 and indented by two spaces; an empty trace gives the "(none)"
    // line instead.
    for (qsizetype i = 0; i < stackTrace.size(); ++i)
        lines.append(QStringLiteral("  #%1 %2").arg(i).arg(stackTrace[i]));
    text.details = lines.join(u'\n');
    return text;
}

} // namespace mv
