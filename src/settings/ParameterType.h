#pragma once

#include <QtGlobal>

namespace mv {

// The type of a settings parameter and with it the form of its stored value:
//   rtBinaryData  a branch; never written, read back as Null
//   rtBoolean     REG_DWORD 1 / 0 (any non-zero reads as true)
//   rtCurrency    REG_BINARY, 8 bytes: 64-bit little-endian amount x 10000
//   rtDate, rtDateTime, rtTime  REG_BINARY, 8 bytes: IEEE double, days since 1899-12-30
//   rtFloat       REG_BINARY, 8 bytes: IEEE double
//   rtInteger     REG_DWORD, 32-bit signed
//   rtString      REG_SZ (REG_EXPAND_SZ accepted on reading), zero characters kept
enum ParameterType : quint8
{
    rtBinaryData,
    rtBoolean,
    rtCurrency,
    rtDate,
    rtDateTime,
    rtFloat,
    rtInteger,
    rtString,
    rtTime,
};

} // namespace mv
