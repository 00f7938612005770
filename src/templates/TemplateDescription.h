#pragma once

#include <QByteArray>
#include <QString>

namespace mv {

// The display name that a package's description "main.xml" gives: the text of `name` when
// the root element is `templateinfo` and its `type` is "htmlmail" (letter case exact; blanks
// and line breaks around either text do not count). Empty when the document is not
// well-formed, has another root or type, or has no (or an empty) name: the package is then
// shown under its file name.
QString templateDisplayName(const QByteArray& mainXml);

} // namespace mv
