// The picture references of HTML from outside (mailvane-send --html, pasted and dropped HTML, a
// design): the tag reader, the CSS tokenizer of style attributes and elements, and the character
// references of attribute values.
#include "mail/body/PictureReferences.h"

#include "fuzz/FuzzSupport.h"

using namespace mv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString html = QString::fromUtf8(fuzz::bytesOf(data, size));

    // Kept references leave the text as it was, byte for byte; every value asked about is
    // trimmed.
    const auto keep = [](const QString& value, bool) {
        FUZZ_ASSERT(value == value.trimmed());
        return ReferenceAction{};
    };
    FUZZ_ASSERT(rewritePictureReferences(html, keep) == html);

    // Whatever is replaced reads back as the replacement, and nothing else is found.
    const QString id = QStringLiteral("cid:x\"<\\y");
    const QString replaced = rewritePictureReferences(html, [&](const QString&, bool) {
        return ReferenceAction{ReferenceAction::Replace, id};
    });
    rewritePictureReferences(replaced, [&](const QString& value, bool) {
        FUZZ_ASSERT(value == id);
        return ReferenceAction{};
    });

    // What is removed is gone: nothing is found in the result.
    const QString removed = rewritePictureReferences(html, [](const QString&, bool) {
        return ReferenceAction{ReferenceAction::Remove, {}};
    });
    rewritePictureReferences(removed, [](const QString&, bool) {
        FUZZ_ASSERT(false);
        return ReferenceAction{};
    });

    // Text without "&" has nothing to undo.
    const QString unescaped = unescapeHtml(html);
    FUZZ_ASSERT(html.contains(u'&') || unescaped == html);
    return 0;
}
