#pragma once

#include "mail/export/DocumentHtml.h"
#include "mail/export/PageBackground.h"

#include <QString>
#include <QTextDocument>

namespace testsupport {

// The whole page of a document's exported HTML, in the frame of the body the composer sends it
// in (background colour and picture, `margin` pixels all round), as a browser is given it.
inline QString exportedPageHtml(const QTextDocument& document, int margin)
{
    const mv::PageBackground background = mv::documentPageBackground(document);
    QString body = QStringLiteral("<body");
    if (background.colour.isValid())
        body += QStringLiteral(" bgcolor=") + background.colour.name();
    if (!background.picture.isEmpty())
        body += QStringLiteral(" background=\"%1\"").arg(background.picture.toHtmlEscaped());
    body +=
        QStringLiteral(" leftmargin=%1 topmargin=%1 rightmargin=%1 bottommargin=%1>").arg(margin);
    return QStringLiteral("<html><head><title>Message</title>\n<meta http-equiv=\"Content-Type\" "
                          "content=\"text/html; charset=UTF-8\">\n</head>\n") +
           body + QLatin1Char('\n') + mv::documentContentHtml(document) +
           QStringLiteral("</body></html>\n");
}

} // namespace testsupport
