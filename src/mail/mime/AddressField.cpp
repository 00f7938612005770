/*
 * Cuts address-field text into one token per recipient, finds the angle-bracketed address in each
 * token, and formats entries back into header bytes. tokenizeAddressField and findAddressBrackets
 * share one quote rule through quotedSpanEnd, so a comma or bracket inside a quoted span never
 * counts. parseMailAddress builds on findAddressBrackets and unquote. Formatting goes the other
 * way through the HeaderText helpers, with formatAddressList joining formatMailAddress results.
 */
#include "mail/mime/AddressField.h"

#include "mail/mime/HeaderText.h"

namespace mv {

namespace {

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Index of the quote that closes the span opened at `open`, or -1.
qsizetype closingQuote(const QString& text, qsizetype open)
{
    const QChar quote = text[open];
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        // Inside double quotes a backslash skips the next character, so an escaped quote does not
        // close the span. For "a\"b" the backslash at 2 skips the quote at 3, and the span closes
        // at 5. Single quotes have no escapes.
        if (quote == QLatin1Char('"') && text[i] == QLatin1Char('\\'))
            ++i;
        else if (text[i] == quote)
            return i;
    }
    // An unclosed quote gives -1, and the caller then treats it as an ordinary character.
    return -1;
}

QString unquote(const QString& name)
{
    // A name not wrapped in a matching pair of quotes comes back unchanged. A single-quoted name
    // only loses its quotes.
    if (name.size() < 2 || !isQuote(name.front()) || name.back() != name.front())
        return name;
    const QString inner = name.mid(1, name.size() - 2);
    if (name.front() == QLatin1Char('\''))
        return inner;
    QString out;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size())
            ++i;
        out += inner[i];
    }
    return out;
}

// A quote opens a span only at the start of a token or after a blank, and only when closed later.
qsizetype quotedSpanEnd(const QString& text, qsizetype at, bool spanMayOpen)
{
    return isQuote(text[at]) && spanMayOpen ? closingQuote(text, at) : -1;
}

} // namespace

AddressBrackets findAddressBrackets(const QString& token)
{
    qsizetype firstOpen = -1;
    qsizetype firstClose = -1;
    qsizetype lastOpen = -1;
    qsizetype closeAfterLastOpen = -1;
    for (qsizetype i = 0; i < token.size(); ++i) {
        const bool spanMayOpen = i == 0 || token[i - 1] == QLatin1Char(' ');
        // A closing quote always lies after i, so any span gives end > 0. Jumping past the span
        // hides its brackets.
        if (const qsizetype end = quotedSpanEnd(token, i, spanMayOpen); end > 0) {
            i = end;
            continue;
        }
        if (token[i] == QLatin1Char('<')) {
            firstOpen = firstOpen < 0 ? i : firstOpen;
            lastOpen = i;
            // A new "<" forgets any ">" seen after an earlier one. In "a<b> <c>" this gives open 5
            // and close 7.
            closeAfterLastOpen = -1;
        } else if (token[i] == QLatin1Char('>')) {
            firstClose = firstClose < 0 ? i : firstClose;
            if (lastOpen >= 0 && closeAfterLastOpen < 0)
                closeAfterLastOpen = i;
        }
    }
    AddressBrackets brackets;
    // In "a> <b>" the first ">" (1) comes before the first "<" (3), so stray is set, yet the pair
    // 3..5 is still reported.
    brackets.stray =
        (firstOpen < 0) != (firstClose < 0) || (firstClose >= 0 && firstClose < firstOpen);
    if (lastOpen >= 0 && closeAfterLastOpen > lastOpen) {
        brackets.open = lastOpen;
        brackets.close = closeAfterLastOpen;
    } else if (lastOpen >= 0) {
        // "<a> <b" ends with an open "<", so open stays -1 and found() is false.
        brackets.stray = true; // the last "<" is never closed
    }
    return brackets;
}

QStringList tokenizeAddressField(const QString& text)
{
    QStringList tokens;
    QString token;
    auto finish = [&] {
        if (!token.isEmpty())
            tokens.append(token);
        token.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A comma or line break inside a quoted span never reaches this test, because the whole
        // span is appended at once below and i jumps past it.
        if (c == QLatin1Char(',') || isLineBreak(c)) {
            finish();
            continue;
        }
        if (token.isEmpty() && c == QLatin1Char(' '))
            continue;
        const bool spanMayOpen = token.isEmpty() || token.back() == QLatin1Char(' ');
        const qsizetype close = quotedSpanEnd(text, i, spanMayOpen);
        if (close > 0) {
            token += text.mid(i, close - i + 1);
            i = close;
        } else {
            token += c;
        }
    }
    finish();
    return tokens;
}

MailAddress parseMailAddress(const QString& token)
{
    const AddressBrackets brackets = findAddressBrackets(token);
    // With no usable pair, the whole trimmed token is the address. A pair flagged stray is still
    // used.
    if (!brackets.found())
        return {QString(), token.trimmed()};
    // Text after ">" is dropped, and the address is not trimmed.
    return {unquote(token.left(brackets.open).trimmed()),
            token.mid(brackets.open + 1, brackets.close - brackets.open - 1)};
}

QByteArray formatMailAddress(const MailAddress& entry, bool fromLine)
{
    const QString address = cleanHeaderText(entry.address);
    QString name = cleanHeaderText(entry.displayName);
    if (name.isEmpty() && !fromLine)
        return address.toUtf8();
    if (name.isEmpty())
        name = address;
    // isPlainHeaderText decides between a quoted string and encoded words.
    const QByteArray shown = isPlainHeaderText(name) ? quotedString(name) : encodeWords(name);
    return shown + " <" + address.toUtf8() + '>';
}

QByteArray formatAddressList(const QList<MailAddress>& entries)
{
    QByteArray out;
    for (const MailAddress& entry : entries) {
        // Separators go only between entries, so an empty list gives an empty array.
        if (!out.isEmpty())
            out += ", ";
        out += formatMailAddress(entry, false);
    }
    return out;
}

} // namespace mv
