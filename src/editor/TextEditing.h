#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTextListFormat>

class QTextCursor;
class QTextCharFormat;
class QTextDocument;

namespace mv {

// Editing operations of the message editor on Qt's text document, each one undo step. The
// cursor's selection is what they work on; without a selection the paragraph at the caret (for
// paragraph formats) or the caret's own format (for character formats) is changed.

// Character format merged into the selection, or into the caret's format without one.
void mergeCharacterFormat(QTextCursor& cursor, const QTextCharFormat& format);

// Font size in points for the selection, or the caret's format (a size in pixels is dropped).
void setFontPointSize(QTextCursor& cursor, qreal pointSize);

// Removes a character property (a colour) from the selection, or from the caret's format.
void clearCharacterProperty(QTextCursor& cursor, int property);

// Paragraph alignment of every paragraph the selection touches.
void setParagraphAlignment(QTextCursor& cursor, Qt::Alignment alignment);

// Paragraph background of every paragraph the selection touches; an invalid colour removes it.
void setParagraphBackground(QTextCursor& cursor, const QColor& colour);

// Bullets or numbering: paragraphs already in a list of that style leave it, others join one
// (a list of another style changes its style).
void toggleList(QTextCursor& cursor, QTextListFormat::Style style);

// A horizontal line as a paragraph of its own at the caret; the caret goes below it.
void insertHorizontalLine(QTextCursor& cursor);
bool isHorizontalLine(const QTextCursor& cursor);

// The character format of a hyperlink: blue, underlined, pointing to `target`.
QTextCharFormat hyperlinkFormat(const QTextCharFormat& base, const QString& target);
// The link target a user typed, completed to an address: "www.example.com" gets "http://",
// "someone@example.com" gets "mailto:"; anything else stays as typed.
QString completeLinkTarget(const QString& typed);
// Replaces the selection (or inserts at the caret) `text` as a link to `target`; an empty
// target turns the selection into plain text instead. What is typed next is plain.
void insertHyperlink(QTextCursor& cursor, const QString& text, const QString& target);
// Selects the whole link the caret is in; false (selection unchanged) outside a link.
bool selectLinkAtCursor(QTextCursor& cursor);
// Ends a link at the caret: what is typed next is not part of it.
void endLinkAtCursor(QTextCursor& cursor);

// Character formatting removed from the selection (fonts, sizes, colours, styles), with link
// targets and pictures kept, and paragraph backgrounds removed; without a selection the caret's
// format becomes plain.
void removeFormatting(QTextCursor& cursor);

// A picture named `name` at the caret, on the text's baseline, shown at the picture's own size.
void insertPicture(QTextCursor& cursor, const QString& name);

// The names of the pictures in the selection; without one, of the picture just after the caret
// (what Delete removes).
QStringList picturesToBeRemoved(const QTextCursor& cursor, bool forwardDelete);

// The names of every picture in the document.
QStringList pictureNames(const QTextDocument& document);

} // namespace mv
