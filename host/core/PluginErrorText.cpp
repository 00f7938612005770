#include "host/core/PluginErrorText.h"

namespace mv {

PluginErrorText PluginErrorText::compose(const QString& pluginFile, const QString& sender,
                                         const QString& className, const QString& message,
                                         const QStringList& stackTrace)
{
    PluginErrorText text;
    const QString where = sender.isEmpty() ? QString() : QStringLiteral(" in %1").arg(sender);
    const QString what = className.isEmpty() ? message : className + QStringLiteral(": ") + message;
    text.summary = QStringLiteral("The plug-in failed%1: %2").arg(where, what);
    QStringList lines;
    if (!pluginFile.isEmpty())
        lines.append(QStringLiteral("Plug-in: %1").arg(pluginFile));
    lines.append(QStringLiteral("Stack trace:"));
    if (stackTrace.isEmpty())
        lines.append(QStringLiteral("  (none)"));
    for (qsizetype i = 0; i < stackTrace.size(); ++i)
        lines.append(QStringLiteral("  #%1 %2").arg(i).arg(stackTrace[i]));
    text.details = lines.join(u'\n');
    return text;
}

} // namespace mv
