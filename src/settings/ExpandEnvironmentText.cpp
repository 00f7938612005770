/*
 * Scans the text once from left to right, copying plain runs as they are and replacing each %NAME%
 * whose variable is set by its value.
 */
#include "settings/ExpandEnvironmentText.h"

namespace mv {

QString expandEnvironmentText(const QString& text)
{
    // indexOf gives -1 when there is no NUL, and left(-1) keeps the whole text.
    const QString input = text.left(text.indexOf(QChar(0)));
    QString result;
    qsizetype pos = 0;
    while (pos < input.size()) {
        const qsizetype open = input.indexOf(QLatin1Char('%'), pos);
        if (open < 0) {
            result += input.mid(pos);
            break;
        }
        result += input.mid(pos, open - pos);
        const qsizetype close = input.indexOf(QLatin1Char('%'), open + 1);
        const QString name = close < 0 ? QString() : input.mid(open + 1, close - open - 1);
        // Example: in "50%%PATH%" the empty name between the first two signs keeps one '%' and
        // resumes at the second sign, which then opens %PATH%.
        if (name.isEmpty() || !qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
            // Not a reference: keep the percent sign; the next one may open a reference.
            result += QLatin1Char('%');
            pos = open + 1;
            continue;
        }
        result += qEnvironmentVariable(name.toLocal8Bit().constData());
        pos = close + 1;
    }
    return result;
}

} // namespace mv
