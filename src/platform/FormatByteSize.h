#pragma once

#include <QString>

namespace mv {

// A byte count as the status bar and the sending progress show it: "1023 bytes",
// "1.50 KBytes", "1.00 MBytes", "1.00 GBytes", two decimals with the decimal separator of the
// user's locale and no group separator ("1024,00 KBytes" in a German locale), the unit in the
// user's language. The bounds are deliberate:
// 1048574 bytes is still "1024.00 KBytes", and one gibibyte still reads "1024.00 MBytes"; a
// negative count is shown in GBytes.
QString formatByteSize(qint64 bytes);

} // namespace mv
