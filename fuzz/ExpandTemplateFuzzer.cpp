// Template expansion: a design's text and the host's tag values, both from outside. The input is
// a mode byte, the design, then after a NUL byte the tag values (one per line).
#include "mail/body/ExpandTemplateHtml.h"

#include "fuzz/FuzzSupport.h"

using namespace mv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool imageBlockMode = (data[0] & 1) != 0;
    const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);
    const qsizetype split = rest.indexOf('\0');
    const QByteArray design = split < 0 ? rest : rest.left(split);
    const QStringList values =
        split < 0 ? QStringList() : QString::fromUtf8(rest.mid(split + 1)).split(QLatin1Char('\n'));

    const QString path = fuzz::writeScratchFile(QStringLiteral("design.htm"), design);
    TemplateExpansionInput input;
    input.placedFiles = {QStringLiteral("/photos/a.jpg"), QStringLiteral("/photos/b&<\"c\">.jpg"),
                         QStringLiteral("/photos/d.png")};
    input.placedItemIds = {1, kNoHostItem, 2};
    input.fromName = QStringLiteral("Ann <script>");
    input.fromAddress = QStringLiteral("ann@example.org");
    int asked = 0;
    input.tagValues = [&](qint32 itemId, const QList<quint16>& codes) {
        ++asked;
        FUZZ_ASSERT(itemId == 1 || itemId == 2);
        FUZZ_ASSERT(codes.size() <= 91);
        return values;
    };
    QStringList source;
    try {
        const QString html = expandTemplateHtml(path, imageBlockMode, input, &source);
        // The host is asked once per photo from the host, and only in image-block mode.
        FUZZ_ASSERT(asked <= 2);
        FUZZ_ASSERT(imageBlockMode || asked == 0);
        // Markup in names and values is escaped: the design's text alone can hold a tag.
        if (!design.contains("<script") && !design.contains("<SCRIPT") &&
            !values.join(QString()).contains(QLatin1String("<script")))
            FUZZ_ASSERT(!html.contains(QLatin1String("<script>")));
        FUZZ_ASSERT(!html.contains(QLatin1String("<\"c\">")));
    } catch (const TemplateReadError&) {
        std::abort(); // the file was just written: reading it must not fail
    }
    return 0;
}
