#pragma once

#include <QString>

class QTextDocument;

namespace mv {

// The content of the editor's document (what goes between <body> and </body>) as HTML that
// mail clients show as the editor showed it. Pictures keep the names the document gives them
// (an img src: a placed photo's full path, a design's entry relative to the working folder);
// the message pipeline turns those into cid: references.
QString documentContentHtml(const QTextDocument& document);

} // namespace mv
