#include "mail/mime/HeaderFolding.h"

namespace mv {

namespace {

constexpr qsizetype kMaxLine = 78;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Where the first physical line of `line` is best broken, or -1. The break must leave some
// text other than blanks on the line before it, and never falls inside the field name.
qsizetype breakPoint(const QByteArray& line, qsizetype minimum)
{
    for (qsizetype i = qMin(kMaxLine, line.size() - 1); i > minimum; --i) {
        if (isBlank(line[i]) && !isBlank(line[i - 1]))
            return i;
    }
    for (qsizetype i = kMaxLine + 1; i < line.size(); ++i) {
        if (isBlank(line[i]) && !isBlank(line[i - 1]))
            return i;
    }
    return -1;
}

QByteArray foldLine(QByteArray line, qsizetype minimum)
{
    QByteArray out;
    while (line.size() > kMaxLine) {
        const qsizetype at = breakPoint(line, minimum);
        if (at < 0)
            break;
        out += line.left(at) + "\r\n";
        line = line.mid(at);
        minimum = 0;
    }
    return out + line;
}

} // namespace

QByteArray foldHeaderField(const QByteArray& field)
{
    const qsizetype colon = field.indexOf(':');
    QByteArray out;
    qsizetype start = 0;
    bool first = true;
    while (start <= field.size()) {
        qsizetype end = field.indexOf("\r\n", start);
        if (end < 0)
            end = field.size();
        if (!first)
            out += "\r\n";
        out += foldLine(field.mid(start, end - start), first ? colon + 1 : 0);
        first = false;
        start = end + 2;
    }
    return out;
}

} // namespace mv
