#pragma once

#include <QString>

#include <functional>

namespace mv {

// What to do with one picture reference of an HTML body.
struct ReferenceAction
{
    enum Kind
    {
        Keep,    // leave it as it is
        Replace, // write `value` instead (in double quotes)
        Remove,  // take it out: an img element goes as a whole, another element loses the attribute
    };
    Kind kind = Keep;
    QString value;
};

// Asked once per reference, in the order of the text, with the attribute's value as the browser
// reads it (HTML character references undone, blanks around it dropped); `isImage` is true for
// the src of an img element, false for a background attribute.
using ReferenceDecision = std::function<ReferenceAction(const QString& value, bool isImage)>;

// Finds the picture references of an HTML text, the src attribute of every img element and the
// background attribute of every element (a page or table-cell background), and rewrites them as
// `decide` says. Attribute values in double, single or no quotes are understood, attribute names
// in any letter case; comments and the contents of script and style elements are left alone, and
// everything that is not rewritten stays byte for byte.
QString rewritePictureReferences(const QString& html, const ReferenceDecision& decide);

// An attribute value with HTML character references undone: "&amp;", "&lt;", "&gt;", "&quot;",
// "&apos;", "&nbsp;" and numeric ones ("&#233;", "&#xE9;").
QString unescapeHtml(const QString& text);

} // namespace mv
