#pragma once

#include <QByteArray>
#include <QString>

namespace mv {

// An RFC 2231 parameter in UTF-8 ("filename*=utf-8''%C3%A9t%C3%A9.jpg"), cut into numbered
// continuations ("filename*0*=...;" "filename*1*=...") when one line would pass 78
// characters. Every piece but the first begins on a new line with `indent`; pieces are joined
// by ";" and CR LF, and the result ends without either.
QByteArray encodeRfc2231Parameter(const QByteArray& name, const QString& value,
                                  const QByteArray& indent);

} // namespace mv
