#include "mail/body/PictureReferences.h"

#include "mail/body/HtmlEntities.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace mv {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

QString rewriteStyle(const QString& css, const ReferenceDecision& decide, bool* changed);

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

// A whole number of pixels ("520", "520px"); 0 when the value is none.
int pixelValue(QString value)
{
    value = value.trimmed();
    if (value.endsWith(QLatin1String("px"), Qt::CaseInsensitive))
        value.chop(2);
    bool ok = false;
    const int pixels = value.toInt(&ok);
    return ok && pixels > 0 ? pixels : 0;
}

// The height that goes with the width of an img element that sizes its picture by its width
// alone (see ReferenceAction::pictureSize); 0 when the element is not one.
int followingHeight(const StartTag& tag, QSize pictureSize)
{
    if (tag.name != u"img" || pictureSize.isEmpty())
        return 0;
    int width = 0;
    bool heightFollows = false;
    static const QRegularExpression autoHeight(
        QStringLiteral("(^|;)\\s*height\\s*:\\s*auto\\s*(;|$)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const Attribute& attribute : tag.attributes) {
        if (attribute.name == u"height")
            return 0;
        if (attribute.name == u"width")
            width = pixelValue(unescapeHtml(attribute.value));
        else if (attribute.name == u"style")
            heightFollows = autoHeight.match(unescapeHtml(attribute.value)).hasMatch();
    }
    if (width <= 0 || !heightFollows)
        return 0;
    return std::max(1, int(qRound(qreal(width) * pictureSize.height() / pictureSize.width())));
}

// The tag rewritten, or empty when it goes as a whole.
QString rewriteTag(const QString& html, qsizetype start, const StartTag& tag,
                   const ReferenceDecision& decide, bool* removeTag)
{
    QString out;
    qsizetype copied = start;
    *removeTag = false;
    qsizetype afterWidth = -1; // where the width attribute ends in `out`
    int height = 0;            // the height attribute to add after it
    for (qsizetype i = 0; i < tag.attributes.size(); ++i) {
        const Attribute& attribute = tag.attributes[i];
        if (tag.name == u"img" && attribute.name == u"width" && afterWidth < 0) {
            out += html.mid(copied, attribute.end - copied);
            copied = attribute.end;
            afterWidth = out.size();
            continue;
        }
        if (attribute.name == u"style" && attribute.valueStart != attribute.valueEnd) {
            bool changed = false;
            const QString style = rewriteStyle(unescapeHtml(attribute.value), decide, &changed);
            if (changed) {
                out += html.mid(copied, attribute.valueStart - copied);
                out += QLatin1Char('"') + style.toHtmlEscaped() + QLatin1Char('"');
                copied = attribute.valueEnd;
            }
            continue;
        }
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
            // The stray characters after it ("=", quotes) go too, up to the next attribute or
            // the end of the tag: left behind, a lone "=" would give the attribute before a
            // value, and a quote could move the end of the tag.
            if (i + 1 < tag.attributes.size()) {
                out += u' ';
                copied = tag.attributes[i + 1].start;
            } else {
                copied = html[tag.end - 1] == u'>' ? tag.end - 1 : tag.end;
            }
            continue;
        }
        out += html.mid(copied, attribute.valueStart - copied);
        out += QLatin1Char('"') + action.value.toHtmlEscaped() + QLatin1Char('"');
        copied = attribute.valueEnd;
        if (isImage)
            height = followingHeight(tag, action.pictureSize);
    }
    out += html.mid(copied, tag.end - copied);
    if (height > 0 && afterWidth >= 0)
        out.insert(afterWidth, QStringLiteral(" height=\"%1\"").arg(height));
    return out;
}

// Where raw text ends: the contents of script and style elements are no markup.
qsizetype endOfRawText(const QString& html, qsizetype from, const QString& name)
{
    const qsizetype close = html.indexOf(QStringLiteral("</") + name, from, Qt::CaseInsensitive);
    return close < 0 ? html.size() : close;
}

bool isAsciiAlnum(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

int digitValue(QChar c, int base)
{
    int value = -1;
    if (c >= u'0' && c <= u'9')
        value = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c.unicode() - u'A' + 10;
    return value < base ? value : -1;
}

void appendCodePoint(QString& out, char32_t code)
{
    out += QString::fromUcs4(&code, 1);
}

// What a browser makes of a numeric reference: nothing that is no character, and the
// characters of Windows-1252 for the codes 128 to 159, as older pages meant them.
char32_t numericCharacter(char32_t code)
{
    static constexpr char16_t kWindows1252[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    if (code >= 0x80 && code <= 0x9F)
        return kWindows1252[code - 0x80];
    return code;
}

// "&#233;", "&#xE9;" (the ";" may be missing) with `at` after the "#": appends the character and
// returns where the reference ends, or 0 when there is none.
qsizetype numericReference(const QString& text, qsizetype at, QString& out)
{
    int base = 10;
    if (at < text.size() && (text[at] == u'x' || text[at] == u'X')) {
        base = 16;
        ++at;
    }
    const qsizetype digits = at;
    char32_t code = 0;
    for (int digit; at < text.size() && (digit = digitValue(text[at], base)) >= 0; ++at)
        code = std::min<char32_t>(code * base + digit, 0x110000);
    if (at == digits)
        return 0;
    if (at < text.size() && text[at] == u';')
        ++at;
    appendCodePoint(out, numericCharacter(code));
    return at;
}

// "&eacute;" with `at` after the "&": appends the character(s) and returns where the reference
// ends, or 0 when there is none. Names are those of HTML; the older ones are also taken without
// ";", but, in an attribute as here, only when no letter, digit or "=" follows (browsers leave
// "?a=1&copy=2" as it is).
qsizetype namedReference(const QString& text, qsizetype at, QString& out)
{
    qsizetype run = 0;
    while (at + run < text.size() && run <= kMaxHtmlEntityName && isAsciiAlnum(text[at + run]))
        ++run;
    if (run == 0)
        return 0;
    const auto append = [&out](const HtmlEntity* entity) {
        appendCodePoint(out, entity->first);
        if (entity->second)
            appendCodePoint(out, entity->second);
    };
    if (at + run < text.size() && text[at + run] == u';') {
        if (const HtmlEntity* entity = findHtmlEntity(QStringView(text).mid(at, run))) {
            append(entity);
            return at + run + 1;
        }
    }
    for (qsizetype length = std::min(run, kMaxHtmlEntityName); length > 0; --length) {
        const HtmlEntity* entity = findHtmlEntity(QStringView(text).mid(at, length));
        if (!entity || !entity->semicolonOptional)
            continue;
        const qsizetype end = at + length;
        if (end < text.size() && (isAsciiAlnum(text[end]) || text[end] == u'='))
            return 0;
        append(entity);
        return end;
    }
    return 0;
}

// The picture references of CSS text (a style attribute or a style element): every url() and
// the strings that name pictures (in image-set() and image(), and after @import). A small
// tokenizer after CSS Syntax Level 3, enough to see through comments, strings and escapes
// ("\75 rl(" is url( too).
class StyleRewriter
{
  public:
    StyleRewriter(const QString& css, const ReferenceDecision& decide)
        : m_css(css), m_decide(decide)
    {
    }

    // The text rewritten; `changed` tells whether anything was.
    QString rewrite(bool* changed)
    {
        while (m_at < m_css.size()) {
            const QChar c = m_css[m_at];
            if (c == u'/' && next(1) == u'*') {
                const qsizetype end = m_css.indexOf(QStringLiteral("*/"), m_at + 2);
                m_at = end < 0 ? m_css.size() : end + 2;
            } else if (c == u'"' || c == u'\'') {
                const qsizetype start = m_at;
                bool bad = false;
                const QString value = readString(&bad);
                if (!bad && (m_importPending || namesPictures()))
                    reference(start, value, false);
                m_importPending = false;
            } else if (c == u'@' && startsName(m_at + 1)) {
                ++m_at;
                m_importPending = readName().compare(u"import", Qt::CaseInsensitive) == 0;
            } else if (startsName(m_at)) {
                const qsizetype start = m_at;
                const QString name = readName().toLower();
                if (m_at < m_css.size() && m_css[m_at] == u'(') {
                    ++m_at;
                    if (name == u"url")
                        readUrl(start);
                    else
                        m_functions.append(name);
                }
            } else {
                if (c == u'(')
                    m_functions.append(QString());
                else if (c == u')' && !m_functions.isEmpty())
                    m_functions.removeLast();
                else if (c == u';' || c == u'{' || c == u'}')
                    m_importPending = false;
                ++m_at;
            }
        }
        *changed = m_changed;
        if (!m_changed)
            return m_css;
        return m_out + m_css.mid(m_copied);
    }

  private:
    QChar next(qsizetype ahead) const
    {
        return m_at + ahead < m_css.size() ? m_css[m_at + ahead] : QChar();
    }

    static bool isNewline(QChar c) { return c == u'\n' || c == u'\r' || c == u'\f'; }
    static bool isNameStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; }
    static bool isNameChar(QChar c)
    {
        return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-';
    }

    bool isEscape(qsizetype at) const
    {
        return at + 1 < m_css.size() && m_css[at] == u'\\' && !isNewline(m_css[at + 1]);
    }

    bool startsName(qsizetype at) const
    {
        if (at >= m_css.size())
            return false;
        const QChar c = m_css[at];
        if (c == u'-')
            return at + 1 < m_css.size() &&
                   (isNameStart(m_css[at + 1]) || m_css[at + 1] == u'-' || isEscape(at + 1));
        return isNameStart(c) || isEscape(at);
    }

    // An escape with m_at at its "\": its character.
    char32_t readEscape()
    {
        ++m_at;
        if (m_at >= m_css.size())
            return 0xFFFD;
        if (digitValue(m_css[m_at], 16) < 0)
            return m_css[m_at++].unicode();
        char32_t code = 0;
        for (int n = 0; n < 6 && m_at < m_css.size() && digitValue(m_css[m_at], 16) >= 0; ++n)
            code = code * 16 + digitValue(m_css[m_at++], 16);
        if (m_at < m_css.size() && m_css[m_at] == u'\r' && next(1) == u'\n')
            m_at += 2;
        else if (m_at < m_css.size() && (isBlank(m_css[m_at])))
            ++m_at;
        return code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ? 0xFFFD : code;
    }

    QString readName()
    {
        QString name;
        while (m_at < m_css.size()) {
            if (isEscape(m_at))
                appendCodePoint(name, readEscape());
            else if (isNameChar(m_css[m_at]))
                name += m_css[m_at++];
            else
                break;
        }
        return name;
    }

    // A string with m_at at its opening quote; a line break before the closing quote makes it
    // bad.
    QString readString(bool* bad)
    {
        const QChar quote = m_css[m_at++];
        QString value;
        while (m_at < m_css.size()) {
            const QChar c = m_css[m_at];
            if (c == quote) {
                ++m_at;
                return value;
            }
            if (isNewline(c)) {
                *bad = true;
                return value;
            }
            if (c == u'\\' && m_at + 1 < m_css.size() && isNewline(m_css[m_at + 1])) {
                m_at += m_css[m_at + 1] == u'\r' && next(2) == u'\n' ? 3 : 2;
                continue;
            }
            if (c == u'\\') {
                appendCodePoint(value, readEscape());
                continue;
            }
            value += c;
            ++m_at;
        }
        return value;
    }

    void skipBlanks()
    {
        while (m_at < m_css.size() && isBlank(m_css[m_at]))
            ++m_at;
    }

    // url( ... ) with m_at after the "(" and `start` at its name.
    void readUrl(qsizetype start)
    {
        skipBlanks();
        if (m_at < m_css.size() && (m_css[m_at] == u'"' || m_css[m_at] == u'\'')) {
            const qsizetype string = m_at;
            bool bad = false;
            const QString value = readString(&bad);
            if (bad)
                return;
            const qsizetype stringEnd = m_at;
            skipBlanks();
            if (m_at < m_css.size() && m_css[m_at] == u')') {
                ++m_at;
                reference(start, value, true);
            } else {
                m_functions.append(QStringLiteral("url"));
                reference(string, value, false, stringEnd);
            }
            return;
        }
        // An unquoted address; one with a quote, a "(" or a blank inside is a bad url, whose
        // text is still taken as it stands, up to its ")".
        const qsizetype valueStart = m_at;
        QString value;
        bool bad = false;
        while (m_at < m_css.size() && m_css[m_at] != u')') {
            const QChar c = m_css[m_at];
            if (c == u'\\' && isEscape(m_at) && !bad) {
                appendCodePoint(value, readEscape());
                continue;
            }
            if (isBlank(c)) {
                skipBlanks();
                if (m_at < m_css.size() && m_css[m_at] != u')')
                    bad = true;
                continue;
            }
            if (c == u'"' || c == u'\'' || c == u'(' || c == u'\\' || c.unicode() < 0x20)
                bad = true;
            value += c;
            ++m_at;
        }
        if (bad)
            value = m_css.mid(valueStart, m_at - valueStart).trimmed();
        if (m_at < m_css.size())
            ++m_at;
        reference(start, value, true);
    }

    bool namesPictures() const
    {
        for (const QString& function : m_functions) {
            if (function == u"image-set" || function == u"-webkit-image-set" ||
                function == u"image" || function == u"url")
                return true;
        }
        return false;
    }

    static QString cssString(const QString& value)
    {
        QString out = QStringLiteral("\"");
        for (const QChar c : value) {
            if (c == u'"' || c == u'\\')
                out += u'\\';
            // Never a line break, nor a "<" that could end the style element it stands in.
            if (isNewline(c))
                out += QStringLiteral("\\a ");
            else if (c == u'<')
                out += QStringLiteral("\\3c ");
            else
                out += c;
        }
        return out + u'"';
    }

    // The reference from `start` to m_at (or `end`): a whole url(...) or a string.
    void reference(qsizetype start, const QString& value, bool isUrl, qsizetype end = -1)
    {
        if (end < 0)
            end = m_at;
        const QString trimmed = value.trimmed();
        if (trimmed.isEmpty())
            return;
        const ReferenceAction action = m_decide(trimmed, false);
        if (action.kind == ReferenceAction::Keep)
            return;
        m_out += QStringView(m_css).mid(m_copied, start - m_copied);
        if (action.kind == ReferenceAction::Replace)
            m_out += isUrl ? QStringLiteral("url(") + cssString(action.value) + u')'
                           : cssString(action.value);
        else
            m_out += isUrl ? QStringLiteral("none") : QStringLiteral("\"\"");
        m_copied = end;
        m_changed = true;
    }

    const QString& m_css;
    const ReferenceDecision& m_decide;
    qsizetype m_at = 0;
    qsizetype m_copied = 0;
    QString m_out;
    QStringList m_functions; // the open functions and parentheses, innermost last
    bool m_importPending = false;
    bool m_changed = false;
};

QString rewriteStyle(const QString& css, const ReferenceDecision& decide, bool* changed)
{
    return StyleRewriter(css, decide).rewrite(changed);
}

} // namespace

QString unescapeHtml(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype amp = text.indexOf(u'&', at);
        if (amp < 0)
            break;
        result += QStringView(text).mid(at, amp - at);
        at = amp + 1;
        if (at < text.size() && text[at] == u'#') {
            if (const qsizetype end = numericReference(text, at + 1, result); end > 0) {
                at = end;
                continue;
            }
        } else if (const qsizetype end = namedReference(text, at, result); end > 0) {
            at = end;
            continue;
        }
        result += u'&';
    }
    return result + text.mid(at);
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
        if (!removeTag) {
            out += rewritten;
        } else if (out.endsWith(u'<')) {
            // "<<img src=a>img src=b>" must not become a picture of b: the lone "<" before
            // the element taken out is written as the text it was.
            out.chop(1);
            out += QStringLiteral("&lt;");
        }
        copied = at = tag.end;
        if (tag.name == u"script" || tag.name == u"style")
            at = endOfRawText(html, at, tag.name);
        if (tag.name == u"style" && at > copied) {
            bool changed = false;
            const QString style = rewriteStyle(html.mid(copied, at - copied), decide, &changed);
            if (changed) {
                out += style;
                copied = at;
            }
        }
    }
    return out + html.mid(copied);
}

} // namespace mv
