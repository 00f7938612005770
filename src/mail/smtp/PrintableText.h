#pragma once

#include <QString>
#include <QStringView>

namespace mv {

// Text from outside (a server's reply, a file name) made safe to print on a terminal or to show in
// a message box: every control character (C0 with line breaks and tabs, DEL, C1) and every
// bidirectional embedding, override or isolate becomes U+FFFD, so that a server cannot send
// escape sequences to the user's terminal, fake further lines or make a text read backwards.
QString printableText(QStringView text);

} // namespace mv
