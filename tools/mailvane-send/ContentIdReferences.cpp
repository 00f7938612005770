/*
 * Points quoted src attributes of an HTML body at message parts: referencePicturesByContentId
 * finds each src="..." or src='...', namedFile reduces its value to a bare file name, and values
 * naming one of fileNames are rewritten to "cid:" plus contentIdForName(name). Text between the
 * matches, and any src that is left alone, is copied through unchanged.
 */
#include "tools/mailvane-send/ContentIdReferences.h"

#include "mail/mime/ContentId.h"

#include <QRegularExpression>
#include <QUrl>

namespace mv {

namespace {

QString unescapeHtml(QString text)
{
    // Numeric entities are decoded first. A code of 0, one above 0x10FFFF or one that fails to
    // parse keeps its original text, so "&#x41;" becomes "A" while "&#0;" stays as written.
    static const QRegularExpression numeric(QStringLiteral("&#(x[0-9a-fA-F]+|[0-9]+);"));
    QString result;
    qsizetype last = 0;
    for (auto it = numeric.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString digits = match.captured(1);
        bool ok = false;
        const char32_t code =
            digits.startsWith(u'x') ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
        result += text.mid(last, match.capturedStart() - last);
        result +=
            ok && code > 0 && code <= 0x10FFFF ? QString::fromUcs4(&code, 1) : match.captured();
        last = match.capturedEnd();
    }
    result += text.mid(last);
    // &amp; is replaced last so that "&amp;lt;" becomes "&lt;" and not "<".
    return result.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

bool hasScheme(const QString& value)
{
    static const QRegularExpression scheme(QStringLiteral("^\\s*[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(value).hasMatch();
}

QString namedFile(const QString& attributeValue)
{
    const QString value = unescapeHtml(attributeValue).trimmed();
    if (value.isEmpty() || hasScheme(value))
        return {};
    const QString path = QUrl::fromPercentEncoding(value.toUtf8());
    // lastIndexOf returns -1 when there is no separator, and -1 + 1 is 0, which keeps the whole
    // value: "photos\\a.jpg" gives "a.jpg", and "a.jpg" stays "a.jpg".
    return path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
}

} // namespace

QString referencePicturesByContentId(const QString& html, const QStringList& fileNames)
{
    static const QRegularExpression source(
        QStringLiteral("(\\ssrc\\s*=\\s*)(?:\"([^\"]*)\"|'([^']*)')"),
        QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype last = 0;
    for (auto it = source.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString value = match.capturedStart(2) >= 0 ? match.captured(2) : match.captured(3);
        const QString name = namedFile(value);
        if (name.isEmpty() || !fileNames.contains(name))
            continue;
        result += html.mid(last, match.capturedStart() - last);
        // Group 1 keeps the original " src =" spacing, and the new value is always in double
        // quotes, even when the old one used single quotes.
        result += match.captured(1) + QStringLiteral("\"cid:") + contentIdForName(name) +
                  QLatin1Char('"');
        last = match.capturedEnd();
    }
    result += html.mid(last);
    return result;
}

} // namespace mv
