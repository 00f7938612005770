#pragma once

#include "mailsettings/profiles/MailServerItem.h"

#include <QList>
#include <QString>

namespace mv {

class SettingsManager;

// The largest message (in bytes as sent) the account's server takes, as far as is known before
// connecting: the SIZE limit the server announced at its last EHLO (remembered per host and
// port, settings/ServerSizeLimit.h) when it announced one, else the published limit of the
// profile whose server is host (names compared without regard to letter case), else 0 (none
// known). An unreadable store counts as nothing remembered.
qint64 messageSizeLimit(SettingsManager& store, const QList<MailServerItem>& servers,
                        const QString& host, int port);

} // namespace mv
