#pragma once

#include <QtGlobal>

#include <array>

namespace mv {

// One photo-information tag of a template design: the code by which the host is asked for the
// photo's value, and the complete tag text as it stands in the design ("< %FileName% >").
struct MessageTag
{
    quint16 code;
    const char* tag;
};

inline constexpr int kMessageTagCount = 92;

// Every photo-information tag, in ascending code order, which is also the order in which the
// host is asked for values and in which they are filled in. Codes are a group base (1000
// catalogue, 2000 file, 3000 EXIF, 4000 IPTC, 5000 combined) plus the position in the group.
extern const std::array<MessageTag, kMessageTagCount> kMessageTagTable;

} // namespace mv
