/*
 * Implements the editor's character, paragraph, list, horizontal-line, link and picture operations
 * on a QTextCursor. Selection-wide character changes go through forEachFragment, which collects
 * the selection's runs of one format and hands each to `change` with a cursor of its own;
 * paragraph changes go through forEachBlock. Operations with several steps wrap them in
 * beginEditBlock/endEditBlock, so one undo reverts them. withoutLink strips the anchor, colour and
 * underline that hyperlinkFormat adds, which lets a link turn back into plain text. Picture names
 * are read from object replacement characters with an image format.
 */
#include "editor/TextEditing.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <functional>

namespace mv {

namespace {

// Foreground of link text: hyperlinkFormat sets it and withoutLink clears it with the other link
// properties.
const QColor kLinkColour(0, 0, 255);

// Calls `change` with a cursor selecting each run of one character format inside the
// selection.
void forEachFragment(const QTextCursor& cursor,
                     const std::function<void(QTextCursor& run, const QTextCharFormat&)>& change)
{
    // Document positions; selectionStart is the smaller end even when the selection was made
    // backwards.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextDocument* document = cursor.document();
    // Collected first: changing a format may merge fragments under a running iterator.
    QList<std::tuple<int, int, QTextCharFormat>> runs;
    // Stops at the first block starting at or after the end, so a selection ending exactly at a
    // block's start leaves that block out.
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment is clipped to the selection: a fragment at 5..12 with a selection of
            // 8..20 gives the run 8..12. A fragment wholly outside gives from >= to and is
            // skipped.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to)
                runs.append({from, to, fragment.charFormat()});
        }
    }
    for (const auto& [from, to, format] : runs) {
        // A fresh cursor per run keeps `change` from moving the caller's cursor or its selection.
        QTextCursor run(document);
        run.setPosition(from);
        run.setPosition(to, QTextCursor::KeepAnchor);
        change(run, format);
    }
}

// Calls `change` with a cursor in each paragraph the selection touches.
void forEachBlock(const QTextCursor& cursor, const std::function<void(QTextCursor& at)>& change)
{
    QTextDocument* document = cursor.document();
    // The block holding the selection's end. When the selection ends at a block's start, that
    // block is visited too, unlike in forEachFragment.
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        QTextCursor at(block);
        change(at);
        // Testing after the call makes sure `last` is visited. Without a selection the first block
        // is `last`, so only the caret's paragraph changes.
        if (block == last)
            break;
    }
}

// A format without a link comes back unchanged. Otherwise the colour and underline are cleared
// along with the anchor, including any the user set on the link text.
QTextCharFormat withoutLink(QTextCharFormat format)
{
    if (!format.isAnchor() && !format.hasProperty(QTextFormat::AnchorHref))
        return format;
    format.setAnchor(false);
    format.clearProperty(QTextFormat::AnchorHref);
    format.clearProperty(QTextFormat::ForegroundBrush);
    format.clearProperty(QTextFormat::TextUnderlineStyle);
    format.clearProperty(QTextFormat::FontUnderline);
    return format;
}

} // namespace

void mergeCharacterFormat(QTextCursor& cursor, const QTextCharFormat& format)
{
    cursor.mergeCharFormat(format);
}

void setFontPointSize(QTextCursor& cursor, qreal pointSize)
{
    // Pixel size and size adjustment are cleared so that the point size alone decides the size.
    auto resized = [pointSize](QTextCharFormat format) {
        format.clearProperty(QTextFormat::FontPixelSize);
        format.clearProperty(QTextFormat::FontSizeAdjustment);
        format.setFontPointSize(pointSize);
        return format;
    };
    // Without a selection only the format of the next typed text changes.
    if (!cursor.hasSelection()) {
        cursor.setCharFormat(resized(cursor.charFormat()));
        return;
    }
    cursor.beginEditBlock();
    // A merge cannot remove the pixel size, so each run's own format is set back with only its
    // size changed. Pictures keep their format.
    forEachFragment(cursor, [&resized](QTextCursor& run, const QTextCharFormat& format) {
        if (!format.isImageFormat())
            run.setCharFormat(resized(format));
    });
    cursor.endEditBlock();
}

void clearCharacterProperty(QTextCursor& cursor, int property)
{
    if (!cursor.hasSelection()) {
        QTextCharFormat format = cursor.charFormat();
        format.clearProperty(property);
        cursor.setCharFormat(format);
        return;
    }
    cursor.beginEditBlock();
    // A merge can only add properties. So each run's format is copied, the property is removed,
    // and the copy is set back. Unlike in setFontPointSize, picture runs are not skipped.
    forEachFragment(cursor, [property](QTextCursor& run, QTextCharFormat format) {
        format.clearProperty(property);
        run.setCharFormat(format);
    });
    cursor.endEditBlock();
}

void setParagraphAlignment(QTextCursor& cursor, Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // The merge reaches every paragraph the selection touches and keeps their other block
    // properties.
    cursor.mergeBlockFormat(format);
}

void setParagraphBackground(QTextCursor& cursor, const QColor& colour)
{
    // A valid colour is merged. An invalid one cannot be merged away, so the background is cleared
    // paragraph by paragraph instead.
    if (colour.isValid()) {
        QTextBlockFormat format;
        format.setBackground(colour);
        cursor.mergeBlockFormat(format);
        return;
    }
    cursor.beginEditBlock();
    forEachBlock(cursor, [](QTextCursor& at) {
        QTextBlockFormat format = at.blockFormat();
        // Paragraphs without a background are left alone, so no needless format change enters the
        // undo step.
        if (format.hasProperty(QTextFormat::BackgroundBrush)) {
            format.clearBackground();
            at.setBlockFormat(format);
        }
    });
    cursor.endEditBlock();
}

void toggleList(QTextCursor& cursor, QTextListFormat::Style style)
{
    cursor.beginEditBlock();
    QTextList* current = cursor.currentList();
    // The caret's list decides. When it has `style`, every touched paragraph that is in any list
    // leaves it, even a list of another style.
    if (current && current->format().style() == style) {
        forEachBlock(cursor, [](QTextCursor& at) {
            if (!at.currentList())
                return;
            QTextBlockFormat format = at.blockFormat();
            // Object index -1 detaches the paragraph from its list and keeps its other block
            // properties.
            format.setObjectIndex(-1);
            at.setBlockFormat(format);
        });
    } else {
        // Otherwise the caret's list, if any, takes the new style and the other touched paragraphs
        // join it. Without one, the first touched paragraph creates a list with indent 1 and the
        // rest join it, since `list` is captured by reference.
        QTextList* list = current;
        if (list) {
            QTextListFormat format = list->format();
            format.setStyle(style);
            list->setFormat(format);
        }
        forEachBlock(cursor, [&list, style](QTextCursor& at) {
            // Paragraphs already in `list` are skipped. `&& list` is needed because while no list
            // exists, currentList() of a plain paragraph is also null and would otherwise skip it.
            // Paragraphs in another list move to `list`.
            if (at.currentList() == list && list)
                return;
            if (!list) {
                QTextListFormat format;
                format.setStyle(style);
                format.setIndent(1);
                list = at.createList(format);
            } else {
                list->add(at.block());
            }
        });
    }
    cursor.endEditBlock();
}

void insertHorizontalLine(QTextCursor& cursor)
{
    cursor.beginEditBlock();
    // The line replaces the selection.
    cursor.removeSelectedText();
    // The paragraphs split off take the current format without the ruler and without list
    // membership, so they become neither lines nor list items.
    QTextBlockFormat following = cursor.blockFormat();
    following.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    following.setObjectIndex(-1);
    QTextBlockFormat line;
    line.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
    // Example: "ab|cd". This first split gives "ab" / "|cd". The second gives "ab" / "" / "|cd",
    // and the empty middle paragraph becomes the line.
    if (!cursor.atBlockStart())
        cursor.insertBlock(following);
    // At the start of a paragraph: it moves below and the empty one left above becomes the line.
    cursor.insertBlock(following);
    QTextCursor above(cursor.block().previous());
    // setBlockFormat replaces the whole format, so the line keeps no alignment, background or
    // list. Its character format is reset too.
    above.setBlockFormat(line);
    above.setBlockCharFormat(QTextCharFormat());
    cursor.endEditBlock();
}

bool isHorizontalLine(const QTextCursor& cursor)
{
    // Any ruler width marks a line, not only the 100% that insertHorizontalLine sets.
    return cursor.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

QTextCharFormat hyperlinkFormat(const QTextCharFormat& base, const QString& target)
{
    // An earlier link is removed first, so its properties do not mix with the new ones. Font and
    // other properties of `base` stay.
    QTextCharFormat format = withoutLink(base);
    format.setAnchor(true);
    format.setAnchorHref(target);
    format.setForeground(kLinkColour);
    format.setFontUnderline(true);
    return format;
}

QString completeLinkTarget(const QString& typed)
{
    // A scheme is a letter, then letters, digits, '+', '.' or '-', then ':'. Anything with one is
    // returned as typed, and it is tested before the other patterns.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    static const QRegularExpression mail(QStringLiteral("^[^@\\s:/]+@[^@\\s:/]+\\.[^@\\s:/]+$"));
    static const QRegularExpression host(QStringLiteral("^[^\\s@/]+\\.[A-Za-z]{2,}([/?#:]\\S*)?$"));
    const QString target = typed.trimmed();
    if (target.isEmpty() || scheme.match(target).hasMatch())
        return target;
    if (mail.match(target).hasMatch())
        return QStringLiteral("mailto:") + target;
    if (host.match(target).hasMatch())
        return QStringLiteral("http://") + target;
    return target;
}

void insertHyperlink(QTextCursor& cursor, const QString& text, const QString& target)
{
    cursor.beginEditBlock();
    QTextCursor start(cursor);
    // charFormat reports the character before the position. With a selection the cursor steps one
    // forward to read the first selected character, not the one before it.
    start.setPosition(cursor.selectionStart());
    if (cursor.hasSelection())
        start.movePosition(QTextCursor::NextCharacter);
    // Stripped of any link, so inserted text does not inherit one through `base`.
    const QTextCharFormat base = withoutLink(start.charFormat());
    // When the dialog's text equals the selection, its content and formats stay and it only gains
    // or loses the link. Otherwise `text` replaces it.
    if (cursor.hasSelection() && cursor.selectedText() == text) {
        forEachFragment(cursor, [&target](QTextCursor& run, const QTextCharFormat& format) {
            // Pictures only gain or lose the anchor, so their image properties (name, alignment)
            // stay.
            if (format.isImageFormat()) {
                QTextImageFormat picture = format.toImageFormat();
                picture.setAnchor(!target.isEmpty());
                picture.setAnchorHref(target);
                run.setCharFormat(picture);
            } else {
                run.setCharFormat(target.isEmpty() ? withoutLink(format)
                                                   : hyperlinkFormat(format, target));
            }
        });
        // The caret collapses to the link's end, where endLinkAtCursor keeps the link from running
        // into typed text.
        cursor.setPosition(cursor.selectionEnd());
    } else if (!text.isEmpty()) {
        cursor.insertText(text, target.isEmpty() ? base : hyperlinkFormat(base, target));
    }
    endLinkAtCursor(cursor);
    cursor.endEditBlock();
}

bool selectLinkAtCursor(QTextCursor& cursor)
{
    const int at = cursor.selectionStart();
    const QTextBlock block = cursor.document()->findBlock(at);
    // Only the caret's paragraph is searched, so a link found here never spans paragraphs.
    QList<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        fragments.append(it.fragment());
    auto target = [&fragments](qsizetype i) {
        const QTextCharFormat format = fragments[i].charFormat();
        return format.isAnchor() ? format.anchorHref() : QString();
    };
    // The link of the character after the caret, or of the one before it at a link's end.
    qsizetype index = -1;
    for (qsizetype i = 0; i < fragments.size() && index < 0; ++i) {
        const int from = fragments[i].position();
        if (from <= at && at < from + fragments[i].length() && !target(i).isEmpty())
            index = i;
    }
    // Second pass, taken only when the first found nothing. Example: a link at 10..15 with the
    // caret at 15 fails the first pass (15 < 15 is false) and matches here.
    for (qsizetype i = 0; i < fragments.size() && index < 0; ++i) {
        const int from = fragments[i].position();
        if (from < at && at <= from + fragments[i].length() && !target(i).isEmpty())
            index = i;
    }
    if (index < 0)
        return false;
    const QString href = target(index);
    qsizetype first = index;
    qsizetype last = index;
    // Neighbouring fragments with the same href join the link even when other formats differ, such
    // as a bold word inside it. A fragment without an anchor has an empty target and stops the
    // extension.
    while (first > 0 && target(first - 1) == href)
        --first;
    while (last + 1 < fragments.size() && target(last + 1) == href)
        ++last;
    // Anchor at the link's start and position at its end, so the selection runs forward.
    cursor.setPosition(fragments[first].position());
    cursor.setPosition(fragments[last].position() + fragments[last].length(),
                       QTextCursor::KeepAnchor);
    return true;
}

void endLinkAtCursor(QTextCursor& cursor)
{
    const QTextCharFormat format = cursor.charFormat();
    // Only the format of the next typed text changes, and only when it carries an anchor or a
    // stray href.
    if (format.isAnchor() || format.hasProperty(QTextFormat::AnchorHref))
        cursor.setCharFormat(withoutLink(format));
}

void removeFormatting(QTextCursor& cursor)
{
    if (!cursor.hasSelection()) {
        const QTextCharFormat format = cursor.charFormat();
        // A link becomes a bare link (target, colour and underline), so links survive. Anything
        // else becomes an empty format.
        cursor.setCharFormat(format.isAnchor()
                                 ? hyperlinkFormat(QTextCharFormat(), format.anchorHref())
                                 : QTextCharFormat());
        return;
    }
    cursor.beginEditBlock();
    forEachFragment(cursor, [](QTextCursor& run, const QTextCharFormat& format) {
        // A picture's format holds its name, so resetting it would lose the picture.
        if (format.isImageFormat())
            return;
        run.setCharFormat(format.isAnchor()
                              ? hyperlinkFormat(QTextCharFormat(), format.anchorHref())
                              : QTextCharFormat());
    });
    // This nested edit block joins the outer one, so the paragraph backgrounds go in the same undo
    // step. Without a selection they are not touched.
    setParagraphBackground(cursor, QColor());
    cursor.endEditBlock();
}

void insertPicture(QTextCursor& cursor, const QString& name)
{
    QTextImageFormat picture;
    picture.setName(name);
    // No width or height is set, so the picture's own size is used.
    picture.setVerticalAlignment(QTextCharFormat::AlignBaseline);
    cursor.insertImage(picture);
}

namespace {

// Gives one name for each picture character in [start, end), so a picture used twice gives its
// name twice. A fragment can hold several adjacent identical pictures, so each character is
// checked against the range. Example: a fragment at 4 with two picture characters and the range
// 5..6 gives one name.
QStringList picturesIn(const QTextDocument& document, int start, int end)
{
    QStringList names;
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            const QString name = fragment.charFormat().toImageFormat().name();
            const QString text = fragment.text();
            for (int i = 0; i < text.size(); ++i) {
                const int position = fragment.position() + i;
                if (text[i] == QChar::ObjectReplacementCharacter && position >= start &&
                    position < end)
                    names.append(name);
            }
        }
    }
    return names;
}

} // namespace

QStringList picturesToBeRemoved(const QTextCursor& cursor, bool forwardDelete)
{
    // With a selection, the pictures it covers, whichever key is pressed.
    if (cursor.hasSelection())
        return picturesIn(*cursor.document(), cursor.selectionStart(), cursor.selectionEnd());
    // Backspace without a selection reports nothing.
    if (!forwardDelete)
        return {};
    // Delete removes the single character after the caret, the range [position, position + 1).
    return picturesIn(*cursor.document(), cursor.position(), cursor.position() + 1);
}

QStringList pictureNames(const QTextDocument& document)
{
    // characterCount includes the final paragraph separator, so the range covers the whole
    // document.
    return picturesIn(document, 0, document.characterCount());
}

} // namespace mv
