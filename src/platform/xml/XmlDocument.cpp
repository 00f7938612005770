/*
 * Parses small XML descriptions with pugixml into a shared, read-only document and answers text
 * lookups under its single root. parse loads the bytes and rejects malformed input, text lying
 * beside the root, and any count of root elements other than one. load adds file reading and a
 * size cap, then rewraps parse's failure so it names the path. Copies share one pugi document
 * through a shared_ptr, and the query methods only read it. Lookups go from the document element
 * down one or two levels and gather an element's direct text with directText.
 */
#include "platform/xml/XmlDocument.h"

#include <QCoreApplication>
#include <QFile>

#include <pugixml.hpp>

namespace mv {

namespace {

// Every parse failure carries the same translated summary; only the detail says what went wrong.
Failure malformed(const QString& detail)
{
    return Failure{
        QCoreApplication::translate("mv::XmlDocument", "The XML document is not well-formed."),
        detail};
}

} // namespace

XmlDocument::XmlDocument(std::shared_ptr<pugi::xml_document> document)
    : m_document(std::move(document))
{
}

Result<XmlDocument> XmlDocument::parse(const QByteArray& data)
{
    auto document = std::make_shared<pugi::xml_document>();
    // parse_default without parse_doctype skips the DTD; pugixml expands no entities of its own.
    const pugi::xml_parse_result result = document->load_buffer(
        data.constData(), size_t(data.size()), pugi::parse_default, pugi::encoding_auto);
    if (!result)
        return malformed(QStringLiteral("%1 at offset %2")
                             .arg(QString::fromUtf8(result.description()))
                             .arg(result.offset));
    // Only element nodes count as roots, so zero roots and several roots both fail: "<a/><b/>"
    // gives "2 root elements". Stray text or CDATA at document level is refused outright.
    int roots = 0;
    for (const pugi::xml_node& node : document->children()) {
        if (node.type() == pugi::node_element)
            ++roots;
        else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            return malformed(QStringLiteral("text outside the root element"));
    }
    if (roots != 1)
        return malformed(QStringLiteral("%1 root elements").arg(roots));
    return XmlDocument(std::move(document));
}

Result<XmlDocument> XmlDocument::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{
            QCoreApplication::translate("mv::XmlDocument", "The file \"%1\" cannot be read.")
                .arg(path),
            file.errorString()};
    // The size is checked before readAll, so an oversized file is never read into memory; a file
    // of exactly kMaxFileSize bytes still passes.
    if (file.size() > kMaxFileSize)
        return Failure{
            QCoreApplication::translate("mv::XmlDocument", "The file \"%1\" is too large.")
                .arg(path),
            QStringLiteral("%1 bytes").arg(file.size())};
    // parse's summary is replaced by one naming the path, while its detail (description and
    // offset) is kept.
    Result<XmlDocument> document = parse(file.readAll());
    if (!document)
        return Failure{QCoreApplication::translate("mv::XmlDocument",
                                                   "The file \"%1\" is not well-formed XML.")
                           .arg(path),
                       document.failure().detail};
    return document;
}

QString XmlDocument::rootName() const
{
    // parse accepts only documents with exactly one element root, so document_element() is never
    // empty here.
    return QString::fromUtf8(m_document->document_element().name());
}

namespace {

// Concatenates only the element's immediate text and CDATA children, leaving out text inside
// nested elements: for <a>x<b>y</b>z</a> it gives "xz".
QString directText(const pugi::xml_node& element)
{
    QString text;
    for (const pugi::xml_node& node : element.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += QString::fromUtf8(node.value());
    }
    return text;
}

} // namespace

std::optional<QString> XmlDocument::childText(const QString& name) const
{
    const QByteArray wanted = name.toUtf8();
    const pugi::xml_node child = m_document->document_element().child(wanted.constData());
    if (!child)
        return std::nullopt;
    return directText(child);
}

bool XmlDocument::hasChild(const QString& name) const
{
    return bool(m_document->document_element().child(name.toUtf8().constData()));
}

std::optional<QString> XmlDocument::grandchildText(const QString& child, const QString& name) const
{
    // A missing child yields an empty pugi node, whose child() is empty too, so a missing parent
    // and a missing grandchild both end in nullopt.
    const pugi::xml_node parent = m_document->document_element().child(child.toUtf8().constData());
    const pugi::xml_node element = parent.child(name.toUtf8().constData());
    if (!element)
        return std::nullopt;
    return directText(element);
}

} // namespace mv
