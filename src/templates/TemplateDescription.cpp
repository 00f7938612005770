/*
 * Parses the description XML once, then checks the root name and the trimmed type before reading
 * the name, returning an empty string at the first failed check.
 */
#include "templates/TemplateDescription.h"

#include "platform/xml/XmlDocument.h"

namespace mv {

QString templateDisplayName(const QByteArray& mainXml)
{
    const Result<XmlDocument> document = XmlDocument::parse(mainXml);
    if (!document || document->rootName() != u"templateinfo")
        return {};
    const std::optional<QString> type = document->childText(QStringLiteral("type"));
    if (!type || type->trimmed() != u"htmlmail")
        return {};
    return document->childText(QStringLiteral("name")).value_or(QString()).trimmed();
}

} // namespace mv
