#include "hostlink/HostTagValues.h"

#include "hostlink/HostApi.h"
#include "hostlink/HostStringList.h"

namespace mv {

bool hostHasTagValues()
{
    return hostApi().GetCustomInfo != nullptr;
}

QStringList hostTagValues(qint32 itemId, const QList<quint16>& codes)
{
    const MvGetCustomInfoFn getCustomInfo = hostApi().GetCustomInfo;
    if (!getCustomInfo)
        return {};
    // The host is asked for every photo it knows, even when the design shows none of its tags.
    static const uint16_t noCode = 0;
    HostStringList lines;
    getCustomInfo(itemId, codes.isEmpty() ? &noCode : codes.constData(),
                  static_cast<int32_t>(codes.size()), lines.c());
    return lines.toQStringList();
}

} // namespace mv
