#pragma once

#include <QList>
#include <QString>

class QTextDocument;

namespace mv {

// One picture a document shows: the position of its object character and the name its format
// gives it (as written: a path, a relative name or a "file:" address).
struct ShownPicture
{
    int position = 0;
    QString name;
};

// Every picture of the document's text, in order, one entry per picture: a fragment of several
// pictures of the same format holds one character each.
QList<ShownPicture> shownPictures(const QTextDocument& document);

} // namespace mv
