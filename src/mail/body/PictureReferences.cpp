#include "mail/body/PictureReferences.h"

#include <QRegularExpression>

namespace mv {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// One attribute of a start tag, as positions in the text.
struct Attribute
{
    qsizetype start = 0;      // the first character of its name
    qsizetype end = 0;        // after its value (or its name, when it has none)
    qsizetype valueStart = 0; // the value with its quotes; equal to valueEnd when there is none
    qsizetype valueEnd = 0;
    QString name; // lower case
    QString value;
};

struct StartTag
{
    QString name;      // lower case
    qsizetype end = 0; // after its ">"
    QList<Attribute> attributes;
};

class TagReader
{
  public:
    TagReader(const QString& html, qsizetype at) : m_html(html), m_at(at) {}

    // Reads the tag whose "<" is at the position given; the name is known to start after it.
    StartTag read()
    {
        StartTag tag;
        ++m_at;
        tag.name = readName().toLower();
        for (;;) {
            skipBlanks();
            if (m_at >= m_html.size()) {
                tag.end = m_html.size();
                return tag;
            }
            const QChar c = m_html[m_at];
            if (c == u'>') {
                tag.end = m_at + 1;
                return tag;
            }
            if (c == u'/' || c == u'=' || c == u'"' || c == u'\'') {
                ++m_at; // stray characters between attributes
                continue;
            }
            tag.attributes.append(readAttribute());
        }
    }

  private:
    QString readName()
    {
        const qsizetype start = m_at;
        while (m_at < m_html.size() && !isBlank(m_html[m_at]) && m_html[m_at] != u'>' &&
               m_html[m_at] != u'/' && m_html[m_at] != u'=')
            ++m_at;
        return m_html.mid(start, m_at - start);
    }

    void skipBlanks()
    {
        while (m_at < m_html.size() && isBlank(m_html[m_at]))
            ++m_at;
    }

    Attribute readAttribute()
    {
        Attribute attribute;
        attribute.start = m_at;
        attribute.name = readName().toLower();
        attribute.end = attribute.valueStart = attribute.valueEnd = m_at;
        const qsizetype afterName = m_at;
        skipBlanks();
        if (m_at >= m_html.size() || m_html[m_at] != u'=') {
            m_at = afterName;
            return attribute;
        }
        ++m_at;
        skipBlanks();
        attribute.valueStart = m_at;
        if (m_at < m_html.size() && (m_html[m_at] == u'"' || m_html[m_at] == u'\'')) {
            const QChar quote = m_html[m_at];
            const qsizetype close = m_html.indexOf(quote, m_at + 1);
            const qsizetype end = close < 0 ? m_html.size() : close + 1;
            attribute.value = m_html.mid(m_at + 1, (close < 0 ? end : close) - m_at - 1);
            m_at = end;
        } else {
            while (m_at < m_html.size() && !isBlank(m_html[m_at]) && m_html[m_at] != u'>')
                ++m_at;
            attribute.value = m_html.mid(attribute.valueStart, m_at - attribute.valueStart);
        }
        attribute.end = attribute.valueEnd = m_at;
        return attribute;
    }

    const QString& m_html;
    qsizetype m_at;
};

// The tag rewritten, or empty when it goes as a whole.
QString rewriteTag(const QString& html, qsizetype start, const StartTag& tag,
                   const ReferenceDecision& decide, bool* removeTag)
{
    QString out;
    qsizetype copied = start;
    *removeTag = false;
    for (const Attribute& attribute : tag.attributes) {
        const bool isImage = tag.name == u"img" && attribute.name == u"src";
        if ((!isImage && attribute.name != u"background") ||
            attribute.valueStart == attribute.valueEnd)
            continue;
        const ReferenceAction action = decide(unescapeHtml(attribute.value).trimmed(), isImage);
        if (action.kind == ReferenceAction::Keep)
            continue;
        if (action.kind == ReferenceAction::Remove && isImage) {
            *removeTag = true;
            return {};
        }
        if (action.kind == ReferenceAction::Remove) {
            qsizetype from = attribute.start;
            while (from > copied && isBlank(html[from - 1]))
                --from;
            out += html.mid(copied, from - copied);
            copied = attribute.end;
            continue;
        }
        out += html.mid(copied, attribute.valueStart - copied);
        out += QLatin1Char('"') + action.value.toHtmlEscaped() + QLatin1Char('"');
        copied = attribute.valueEnd;
    }
    out += html.mid(copied, tag.end - copied);
    return out;
}

// Where raw text ends: the contents of script and style elements are no markup.
qsizetype endOfRawText(const QString& html, qsizetype from, const QString& name)
{
    const qsizetype close = html.indexOf(QStringLiteral("</") + name, from, Qt::CaseInsensitive);
    return close < 0 ? html.size() : close;
}

} // namespace

QString unescapeHtml(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    static const QRegularExpression reference(
        QStringLiteral("&(#[xX][0-9a-fA-F]+|#[0-9]+|amp|lt|gt|quot|apos|nbsp);"));
    QString result;
    qsizetype last = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        QString replacement = match.captured();
        if (name.startsWith(u'#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            const char32_t code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF)
                replacement = QString::fromUcs4(&code, 1);
        } else {
            static const QHash<QString, QString> named{
                {QStringLiteral("amp"), QStringLiteral("&")},
                {QStringLiteral("lt"), QStringLiteral("<")},
                {QStringLiteral("gt"), QStringLiteral(">")},
                {QStringLiteral("quot"), QStringLiteral("\"")},
                {QStringLiteral("apos"), QStringLiteral("'")},
                {QStringLiteral("nbsp"), QString(QChar(0xA0))},
            };
            replacement = named.value(name);
        }
        result += text.mid(last, match.capturedStart() - last) + replacement;
        last = match.capturedEnd();
    }
    return result + text.mid(last);
}

QString rewritePictureReferences(const QString& html, const ReferenceDecision& decide)
{
    QString out;
    qsizetype copied = 0;
    qsizetype at = 0;
    while ((at = html.indexOf(u'<', at)) >= 0) {
        if (html.mid(at, 4) == u"<!--") {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), at + 4);
            at = end < 0 ? html.size() : end + 3;
            continue;
        }
        if (at + 1 >= html.size() || !html[at + 1].isLetter()) {
            ++at; // an end tag, a declaration or a lone "<"
            continue;
        }
        const StartTag tag = TagReader(html, at).read();
        bool removeTag = false;
        const QString rewritten = rewriteTag(html, at, tag, decide, &removeTag);
        out += html.mid(copied, at - copied);
        if (!removeTag)
            out += rewritten;
        copied = at = tag.end;
        if (tag.name == u"script" || tag.name == u"style")
            at = endOfRawText(html, at, tag.name);
    }
    return out + html.mid(copied);
}

} // namespace mv
