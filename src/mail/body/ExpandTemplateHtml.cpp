#include "mail/body/ExpandTemplateHtml.h"

#include "mail/body/TemplateLines.h"
#include "mail/mime/ContentId.h"
#include "templates/MessageTagTable.h"

#include <QFile>

namespace mv {

namespace {

const QString BeginImageContent = QStringLiteral("< %BeginImageContent% >");
const QString EndImageContent = QStringLiteral("< %EndImageContent% >");
const QString ImageSource = QStringLiteral("< %ImageSource% >");
const QString FromNameTag = QStringLiteral("< %FromName% >");
const QString FromEmailAddressTag = QStringLiteral("< %FromEmailAddress% >");
const QString FlavourAnchor = QStringLiteral("<DIV>&nbsp;</DIV>");

void replaceFirst(QString& text, const QString& what, const QString& with)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
}

QString imageElement(const QString& path)
{
    return QStringLiteral("<img src=\"") + fileNamePart(path).toHtmlEscaped() +
           QStringLiteral("\">");
}

struct BlockTags
{
    QList<quint16> codes;
    QStringList tags;
};

BlockTags tagsInBlock(const QString& block)
{
    BlockTags found;
    for (const MessageTag& item : MessageTagTable) {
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
    const qint32 id = input.placedItemIds.value(index, NoHostItem);
    QStringList values;
    if (id != NoHostItem && input.tagValues)
        values = input.tagValues(id, tags.codes);
    replaceFirst(copy, ImageSource, imageElement(input.placedFiles.value(index)));
    if (id == NoHostItem)
        return copy;
    for (qsizetype j = 0; j < tags.tags.size() && j < values.size(); ++j)
        replaceFirst(copy, tags.tags[j], values[j].toHtmlEscaped());
    return copy;
}

void expandImageBlock(QString& text, const TemplateExpansionInput& input)
{
    const qsizetype begin = text.indexOf(BeginImageContent);
    const qsizetype end = text.indexOf(EndImageContent);
    if (begin < 0 || end < 0 || end <= begin)
        return;
    const QString block = text.mid(begin, end - begin).mid(BeginImageContent.size());
    const BlockTags tags = tagsInBlock(block);
    QString pictures;
    for (qsizetype i = 0; i < input.placedItemIds.size(); ++i)
        pictures += QLatin1Char(' ') + blockCopy(block, i, tags, input);
    text.replace(begin, end + EndImageContent.size() - begin, pictures);
}

void fillSender(QString& text, const TemplateExpansionInput& input)
{
    text.replace(FromNameTag, input.fromName.toHtmlEscaped(), Qt::CaseInsensitive);
    text.replace(FromEmailAddressTag, input.fromAddress.toHtmlEscaped(), Qt::CaseInsensitive);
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
        throw TemplateReadError(QStringLiteral("Cannot open file \"%1\".").arg(path).toStdString());
    return decodeTemplateLines(file.readAll());
}

} // namespace

QString expandTemplateHtml(const QString& templatePath, bool imageBlockMode,
                           const TemplateExpansionInput& input, QStringList* templateSource)
{
    const QStringList lines = readLines(templatePath);
    if (templateSource)
        *templateSource = lines;
    QString text = joinTemplateLines(lines);
    if (!imageBlockMode) {
        replaceFirst(text, FlavourAnchor, pictureColumn(input.placedFiles));
        return text;
    }
    expandImageBlock(text, input);
    fillSender(text, input);
    return text;
}

} // namespace mv
