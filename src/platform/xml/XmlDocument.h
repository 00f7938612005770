#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace pugi {
class xml_document;
}

namespace mv {

// A small XML document read with pugixml: the descriptions inside template packages and
// server profiles. Only well-formed documents with exactly one root element are accepted;
// no DTD is processed and nothing outside the document is ever fetched. The encoding follows
// the byte order mark or the declaration (UTF-8 when neither says otherwise).
//
// Errors: parse and load return a Failure whose detail carries pugixml's description and the
// offset. Copies share the same (read-only) document.
class XmlDocument
{
  public:
    // Documents larger than this are not read: these files are a few hundred bytes.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    static Result<XmlDocument> parse(const QByteArray& data);
    static Result<XmlDocument> load(const QString& path);

    QString rootName() const;

    // The text of the root's first child element called `name` (element names are compared
    // exactly), or nothing when the root has no such child. Text is what the element holds
    // directly, entities resolved, CDATA included.
    std::optional<QString> childText(const QString& name) const;
    // Whether the root has a child element called `name`.
    bool hasChild(const QString& name) const;
    // The same one level down: the text of the first `name` inside the root's first `child`.
    std::optional<QString> grandchildText(const QString& child, const QString& name) const;

  private:
    explicit XmlDocument(std::shared_ptr<pugi::xml_document> document);
    std::shared_ptr<pugi::xml_document> m_document;
};

} // namespace mv
