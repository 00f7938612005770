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
        if (quote == QLatin1Char('"') && text[i] == QLatin1Char('\\'))
            ++i;
        else if (text[i] == quote)
            return i;
    }
    return -1;
}

QString unquote(const QString& name)
{
    if (name.size() < 2 || !isQuote(name.front()) || name.back() != name.front())
        return name;
    const QString inner = name.mid(1, name.size() - 2);
    if (name.front() == QLatin1Char('\''))
        return inner;
    QString out;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size())
            ++i;
        out += inner[i];
    }
    return out;
}

} // namespace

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
        if (c == QLatin1Char(',') || isLineBreak(c)) {
            finish();
            continue;
        }
        if (token.isEmpty() && c == QLatin1Char(' '))
            continue;
        const bool spanMayOpen = token.isEmpty() || token.back() == QLatin1Char(' ');
        const qsizetype close = isQuote(c) && spanMayOpen ? closingQuote(text, i) : -1;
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
    const qsizetype open = token.indexOf(QLatin1Char('<'));
    const qsizetype close = token.indexOf(QLatin1Char('>'));
    if (open < 0 || close < open)
        return {QString(), token.trimmed()};
    return {unquote(token.left(open).trimmed()), token.mid(open + 1, close - open - 1)};
}

QByteArray formatMailAddress(const MailAddress& entry, bool fromLine)
{
    const QString address = cleanHeaderText(entry.address);
    QString name = cleanHeaderText(entry.displayName);
    if (name.isEmpty() && !fromLine)
        return address.toUtf8();
    if (name.isEmpty())
        name = address;
    const QByteArray shown = isPlainHeaderText(name) ? quotedString(name) : encodeWords(name);
    return shown + " <" + address.toUtf8() + '>';
}

QByteArray formatAddressList(const QList<MailAddress>& entries)
{
    QByteArray out;
    for (const MailAddress& entry : entries) {
        if (!out.isEmpty())
            out += ", ";
        out += formatMailAddress(entry, false);
    }
    return out;
}

} // namespace mv
