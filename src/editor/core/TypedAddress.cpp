#include "editor/core/TypedAddress.h"

#include <QRegularExpression>

namespace mv {

namespace {

bool isWordBreak(QChar c)
{
    // Pictures and other objects in the editor's text end a word as a blank does.
    return c.isSpace() || c == QChar::ObjectReplacementCharacter || c == QChar::Nbsp;
}

} // namespace

std::optional<TypedAddress> typedAddressBefore(const QString& text, qsizetype position)
{
    static const QRegularExpression web(
        QStringLiteral("^(?:(?:https?|ftp)://[^\\s/?#]+\\.?[^\\s]*|www\\.[^\\s./]+\\.[^\\s]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mail(
        QStringLiteral(
            "^(?:mailto:)?[A-Za-z0-9._%+'-]+@[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QString trailing = QStringLiteral(".,;:!?)]}>'\"");
    static const QString leading = QStringLiteral("([{<'\"");

    // A position outside 0..size gives nothing instead of indexing out of range.
    if (position < 0 || position > text.size())
        return std::nullopt;
    qsizetype start = position;
    while (start > 0 && !isWordBreak(text[start - 1]))
        --start;
    qsizetype end = position;
    while (end > start && trailing.contains(text[end - 1]))
        --end;
    while (start < end && leading.contains(text[start]))
        ++start;
    if (start >= end)
        return std::nullopt;
    const QString word = text.mid(start, end - start);
    TypedAddress address{start, end - start, word};
    if (web.match(word).hasMatch()) {
        if (word.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            address.target = QStringLiteral("http://") + word;
        return address;
    }
    if (mail.match(word).hasMatch()) {
        if (!word.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            address.target = QStringLiteral("mailto:") + word;
        return address;
    }
    return std::nullopt;
}

} // namespace mv
