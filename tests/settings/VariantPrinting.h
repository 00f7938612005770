#pragma once

#include "settings/Variant.h"

#include <QtTest>

namespace mv {

// Lets QCOMPARE print variants.
inline char* toString(const Variant& value)
{
    return qstrdup(value.debugString().toUtf8().constData());
}

} // namespace mv

Q_DECLARE_METATYPE(mv::Variant)
Q_DECLARE_METATYPE(mv::VariantType)
