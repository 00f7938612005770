/*
 * Finds a server's message size limit, preferring a value the store remembers over a profile's
 * published figure.
 */
#include "mailsettings/profiles/MessageSizeLimit.h"

#include "settings/ServerSizeLimit.h"

namespace mv {

qint64 messageSizeLimit(SettingsManager& store, const QList<MailServerItem>& servers,
                        const QString& host, int port)
{
    try {
        // A remembered value of 0 or less falls through to the profiles, as does any exception the
        // store throws.
        if (const std::optional<qint64> learned = storedServerSizeLimit(store, host, port);
            learned && *learned > 0)
            return *learned;
    } catch (...) {
        // Nothing remembered that can be read: the profile's figure, if any.
    }
    // Only the host is trimmed. The custom entry is skipped, and the first profile with a positive
    // limit whose server name matches wins.
    const QString server = host.trimmed();
    for (const MailServerItem& profile : servers) {
        if (!profile.isCustom() && profile.maxMessageSize > 0 &&
            profile.smtpServer.compare(server, Qt::CaseInsensitive) == 0)
            return profile.maxMessageSize;
    }
    return 0;
}

} // namespace mv
