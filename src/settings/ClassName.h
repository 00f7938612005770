#pragma once

#include <QObject>
#include <QString>

namespace mv {

// The class name of an object as the assignment error shows it ("TAMApplParams"), or "nil".
inline QString ClassName(const QObject* object)
{
    if (!object)
        return QStringLiteral("nil");
    QString name = QString::fromLatin1(object->metaObject()->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

} // namespace mv
