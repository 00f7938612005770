#include "mail/export/DocumentHtml.h"

#include <QTextDocument>

namespace mv {

QString documentContentHtml(const QTextDocument& document)
{
    // Qt's own HTML, cut to the inside of its body element.
    const QString html = document.toHtml();
    const qsizetype bodyTag = html.indexOf(QLatin1String("<body"));
    const qsizetype start = bodyTag < 0 ? -1 : html.indexOf(QLatin1Char('>'), bodyTag);
    const qsizetype end = html.lastIndexOf(QLatin1String("</body>"));
    if (start < 0 || end < start)
        return html;
    return html.mid(start + 1, end - start - 1);
}

} // namespace mv
