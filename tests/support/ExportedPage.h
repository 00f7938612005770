#pragma once

#include "mail/export/DocumentHtml.h"
#include "mail/export/PageBackground.h"

#include <QFont>
#include <QFrame>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QTextDocument>
#include <QTextEdit>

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

// Makes `editor` show its document as the composer shows the message's page: no frame or scroll
// bars, Arial 10 in black on white, `margin` pixels all round, `size` big.
inline void styleAsMessagePage(QTextEdit& editor, QSize size, int margin)
{
    editor.setFrameStyle(QFrame::NoFrame);
    editor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor.setFont(QFont(QStringLiteral("Arial"), 10));
    QPalette colours = editor.palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    editor.setPalette(colours);
    editor.document()->setDocumentMargin(margin);
    editor.resize(size);
}

} // namespace testsupport
