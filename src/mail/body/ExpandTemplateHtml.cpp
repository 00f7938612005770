#include "mail/body/ExpandTemplateHtml.h"

#include "mail/body/TemplateLines.h"
#include "mail/mime/ContentId.h"
#include "templates/MessageTagTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

namespace mv {

namespace {

const QString kBeginImageContent = QStringLiteral("< %BeginImageContent% >");
const QString kEndImageContent = QStringLiteral("< %EndImageContent% >");
const QString kImageSource = QStringLiteral("< %ImageSource% >");
const QString kFromNameTag = QStringLiteral("< %FromName% >");
const QString kFromEmailAddressTag = QStringLiteral("< %FromEmailAddress% >");
const QString kFlavourAnchor = QStringLiteral("<DIV>&nbsp;</DIV>");
const QString kOmitEmptyAttribute = QStringLiteral("data-mailvane-omit-empty");

// Every filled-in value is held between these while the elements marked to be left out when
// empty are looked at; a left-out element leaves EmptyLeftOut, which counts as an empty value
// for the element around it. None of them can come from a file or a host value (they are
// control characters that HTML does not allow in text).
constexpr QChar kValueStart(0x0001);
constexpr QChar kValueEnd(0x0002);
constexpr QChar kEmptyLeftOut(0x0003);

QString markedValue(QString value)
{
    value.remove(kValueStart).remove(kValueEnd).remove(kEmptyLeftOut);
    return kValueStart + value + kValueEnd;
}

void replaceFirst(QString& text, const QString& what, const QString& with)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
}

// A photo in a place the design gives a width (0: none) is shown at that width, its height
// following its own proportions, and never wider than the box around it: a larger photo is then
// sharp on a dense screen, and a narrow window shows it whole.
QString imageElement(const QString& path, int width = 0)
{
    QString element =
        QStringLiteral("<img src=\"") + fileNamePart(path).toHtmlEscaped() + QLatin1Char('"');
    if (width > 0)
        element += QStringLiteral(" width=\"%1\" style=\"max-width:100%;height:auto\"").arg(width);
    return element + QLatin1Char('>');
}

// The width of the photo places the block states (data-mailvane-photo-width on any element of
// it: the first one counts); 0 when it states none or no whole number of pixels.
int photoWidthOf(const QString& block)
{
    static const QRegularExpression attribute(
        QStringLiteral("<[A-Za-z][^>]*\\sdata-mailvane-photo-width\\s*=\\s*[\"']?\\s*([0-9]{1,5})"
                       "\\s*[\"'\\s/>]"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = attribute.match(block);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

struct BlockTags
{
    QList<quint16> codes;
    QStringList tags;
    int photoWidth = 0;
};

BlockTags tagsInBlock(const QString& block)
{
    BlockTags found;
    for (const MessageTag& item : kMessageTagTable) {
        const QString tag = QString::fromLatin1(item.tag);
        if (block.contains(tag)) {
            found.codes.append(item.code);
            found.tags.append(tag);
        }
    }
    return found;
}

QString blockCopy(QString copy, qsizetype index, const BlockTags& tags,
                  const TemplateExpansionInput& input)
{
    const qint32 id = input.placedItemIds.value(index, kNoHostItem);
    QStringList values;
    if (id != kNoHostItem && input.tagValues)
        values = input.tagValues(id, tags.codes);
    replaceFirst(copy, kImageSource, imageElement(input.placedFiles.value(index), tags.photoWidth));
    if (id == kNoHostItem)
        return copy;
    for (qsizetype j = 0; j < tags.tags.size() && j < values.size(); ++j)
        replaceFirst(copy, tags.tags[j], markedValue(values[j].toHtmlEscaped()));
    return copy;
}

// The text between the first photo block's tags; empty when there is no such block.
QString imageBlock(const QString& text)
{
    const qsizetype begin = text.indexOf(kBeginImageContent);
    const qsizetype end = text.indexOf(kEndImageContent);
    if (begin < 0 || end < 0 || end <= begin)
        return {};
    return text.mid(begin, end - begin).mid(kBeginImageContent.size());
}

void expandImageBlock(QString& text, const TemplateExpansionInput& input)
{
    const qsizetype begin = text.indexOf(kBeginImageContent);
    const qsizetype end = text.indexOf(kEndImageContent);
    if (begin < 0 || end < 0 || end <= begin)
        return;
    const QString block = imageBlock(text);
    BlockTags tags = tagsInBlock(block);
    tags.photoWidth = photoWidthOf(block);
    QString pictures;
    for (qsizetype i = 0; i < input.placedItemIds.size(); ++i)
        pictures += QLatin1Char(' ') + blockCopy(block, i, tags, input);
    text.replace(begin, end + kEndImageContent.size() - begin, pictures);
}

void fillSender(QString& text, const TemplateExpansionInput& input)
{
    text.replace(kFromNameTag, markedValue(input.fromName.toHtmlEscaped()), Qt::CaseInsensitive);
    text.replace(kFromEmailAddressTag, markedValue(input.fromAddress.toHtmlEscaped()),
                 Qt::CaseInsensitive);
}

// Where the element that starts at `start` (its "<") ends, after its end tag, counting elements
// of the same name inside it; -1 when it has no end tag.
qsizetype elementEnd(const QString& text, qsizetype start, const QString& name)
{
    const QRegularExpression sameName(
        QStringLiteral("<(/?)%1(?=[\\s/>])[^>]*>").arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    int depth = 0;
    QRegularExpressionMatchIterator it = sameName.globalMatch(text, start);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1).isEmpty()) {
            if (!match.captured(0).endsWith(QLatin1String("/>")))
                ++depth;
        } else if (--depth == 0) {
            return match.capturedEnd(0);
        }
    }
    return -1;
}

// True when content holds at least one filled-in value and every one of them is empty.
bool onlyEmptyValues(QStringView content)
{
    bool anyValue = false;
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content[i] == kEmptyLeftOut) {
            anyValue = true;
        } else if (content[i] == kValueStart) {
            if (i + 1 >= content.size() || content[i + 1] != kValueEnd)
                return false;
            anyValue = true;
            ++i;
        }
    }
    return anyValue;
}

// Leaves out every element marked with data-mailvane-omit-empty whose filled-in values all came
// out empty, inner ones first, then takes the value marks away.
void omitEmptyElements(QString& text)
{
    static const QRegularExpression marked(
        QStringLiteral("<([A-Za-z][A-Za-z0-9]*)(?=[\\s/>])[^>]*\\s%1(?=[\\s=/>])[^>]*>")
            .arg(kOmitEmptyAttribute),
        QRegularExpression::CaseInsensitiveOption);
    QList<QRegularExpressionMatch> starts;
    QRegularExpressionMatchIterator it = marked.globalMatch(text);
    while (it.hasNext())
        starts.append(it.next());
    // From the last: an inner element starts after the one around it, and what is left out
    // before an element does not move it.
    for (qsizetype i = starts.size() - 1; i >= 0; --i) {
        const qsizetype start = starts[i].capturedStart(0);
        const qsizetype end = elementEnd(text, start, starts[i].captured(1));
        if (end < 0)
            continue;
        if (onlyEmptyValues(QStringView(text).sliced(start, end - start)))
            text.replace(start, end - start, kEmptyLeftOut);
    }
    text.remove(kValueStart);
    text.remove(kValueEnd);
    text.remove(kEmptyLeftOut);
}

QString pictureColumn(const QStringList& files)
{
    QString column = QStringLiteral("<DIV>");
    for (const QString& file : files)
        column += imageElement(file) + QStringLiteral(" <BR>");
    return column + QStringLiteral("</DIV>");
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateReadError(
            QCoreApplication::translate("mv::ExpandTemplateHtml", "Cannot open file \"%1\".")
                .arg(path)
                .toStdString());
    return decodeTemplateLines(file.readAll());
}

} // namespace

int designPhotoWidth(const QString& designText)
{
    return photoWidthOf(imageBlock(designText));
}

QString expandTemplateHtml(const QString& templatePath, bool imageBlockMode,
                           const TemplateExpansionInput& input, QStringList* templateSource)
{
    const QStringList lines = readLines(templatePath);
    if (templateSource)
        *templateSource = lines;
    QString text = joinTemplateLines(lines);
    if (!imageBlockMode) {
        replaceFirst(text, kFlavourAnchor, pictureColumn(input.placedFiles));
        return text;
    }
    expandImageBlock(text, input);
    fillSender(text, input);
    omitEmptyElements(text);
    return text;
}

} // namespace mv
