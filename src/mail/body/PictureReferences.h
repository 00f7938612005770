#pragma once

#include <QSize>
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
    // For Replace of an img element's src: the picture's own size, when known. An element that
    // sizes the picture by its width alone (a width in pixels, no height, and a style with
    // height:auto, as a design's photo place gives it) then gets the height attribute that goes
    // with that width, for mail programs that read no styles (Outlook's Word engine).
    QSize pictureSize = {};
};

// Asked once per reference, in the order of the text, with the value as the browser reads it
// (HTML character references and CSS escapes undone, blanks around it dropped); `isImage` is
// true for the src of an img element, false for a background attribute or a style.
using ReferenceDecision = std::function<ReferenceAction(const QString& value, bool isImage)>;

// Finds the picture references of an HTML text and rewrites them as `decide` says:
// - the src attribute of every img element and the background attribute of every element (a
//   page or table-cell background);
// - in styles, the style attribute of any element and the contents of style elements, every
//   url() (background-image:url(/a.jpg)) and the strings that name pictures (in image-set()
//   and image(), after @import). Replace writes url("value") or "value"; Remove writes "none"
//   in place of a url() (so that "background: #fff url(a.jpg)" keeps its colour) and "" in
//   place of a string.
// Attribute values in double, single or no quotes are understood, attribute names in any letter
// case; comments, the contents of script elements and CSS comments are left alone, and
// everything that is not rewritten stays byte for byte (a rewritten attribute is written in
// double quotes). What is taken out never changes how the rest reads: an attribute goes with
// the stray characters after it, and a lone "<" just before an element taken out is written
// "&lt;", so that no new element or reference can form.
QString rewritePictureReferences(const QString& html, const ReferenceDecision& decide);

// An attribute value with HTML character references undone as a browser undoes them: every
// named reference of HTML ("&amp;", "&uuml;", "&szlig;", ...; the older names also without ";"
// unless a letter, digit or "=" follows) and numeric ones ("&#233;", "&#xE9;"). What is no
// reference stays as it is.
QString unescapeHtml(const QString& text);

} // namespace mv
