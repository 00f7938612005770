#pragma once

#include <QMetaClassInfo>
#include <QObject>
#include <QString>

namespace mv {

// The name an object's class goes by in the store's error texts ("Cannot assign a
// TAMApplParams to a TAMApplParamItem"): the class's "DesignName" class info where it gives
// one, so that the texts stay as users and stored reports know them whatever the C++ class
// is called; else the class name without its namespace; "nil" for no object.
inline QString designName(const QObject* object)
{
    if (!object)
        return QStringLiteral("nil");
    const QMetaObject* meta = object->metaObject();
    const int info = meta->indexOfClassInfo("DesignName");
    if (info >= 0)
        return QString::fromLatin1(meta->classInfo(info).value());
    QString name = QString::fromLatin1(meta->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

} // namespace mv
