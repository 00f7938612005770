// The history files of the address and subject fields: read whatever is on disk, save the list
// with a remembered entry, and read back exactly what was saved.
#include "composer/core/HistoryFile.h"
#include "composer/core/RememberEntry.h"

#include "fuzz/FuzzSupport.h"

using namespace mv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path =
        fuzz::writeScratchFile(QStringLiteral("LastRecipients.ini"), fuzz::bytesOf(data, size));
    const std::optional<QStringList> lines = readHistoryFile(path);
    FUZZ_ASSERT(lines.has_value());
    for (const QString& line : *lines)
        FUZZ_ASSERT(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));

    QStringList list = lines->mid(0, kHistoryLimit);
    const QString typed = QStringLiteral("bob@example.org");
    rememberEntry(list, typed);
    // An entry equal but for letter case keeps its own spelling.
    FUZZ_ASSERT(list.size() <= kHistoryLimit + 1 && list.contains(typed, Qt::CaseInsensitive));
    const Status saved = saveHistoryFile(path, list, {typed});
    FUZZ_ASSERT(saved.ok());
    const std::optional<QStringList> again = readHistoryFile(path);
    FUZZ_ASSERT(again.has_value() && again->contains(typed, Qt::CaseInsensitive));

    // What is written is read back line for line.
    FUZZ_ASSERT(writeHistoryFile(path, list).ok());
    const std::optional<QStringList> back = readHistoryFile(path);
    FUZZ_ASSERT(back.has_value());
    FUZZ_ASSERT(*back == list);
    return 0;
}
