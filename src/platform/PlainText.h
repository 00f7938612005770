#pragma once

#include <QString>

namespace mv {

// Text from outside (file names, link addresses, template names, server profiles and replies)
// as a tooltip. Qt shows a tooltip as rich text whenever it looks like markup, so a name such
// as "<img src=/dev/zero>" would be rendered, and the picture it names read. Escaped and
// wrapped, the tooltip always shows the very characters of the text, line breaks included.
// Empty stays empty (no tooltip). Boxes and labels take Qt::PlainText instead.
inline QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return {};
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace mv
