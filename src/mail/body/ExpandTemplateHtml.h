#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace mv {

// Asks the host for one photo's tag values: one line per code, in the order of the codes.
// The plug-in wires the host's _GetCustomInfo here (without HostCallLock); tests give a table.
using TagValueProvider = std::function<QStringList(qint32 itemId, const QList<quint16>& codes)>;

// What the expansion fills in besides the template's own text.
struct TemplateExpansionInput
{
    QStringList placedFiles;     // PlacedFiles: full paths, in message order
    QList<qint32> placedItemIds; // PlacedItemIds: host item id per file, -1 when not from the host
    QString fromName;            // MailSettings::FromName
    QString fromAddress;         // MailSettings::UserName
    TagValueProvider tagValues;  // may be empty: no photo gets tag values then
};

inline constexpr qint32 kNoHostItem = -1;

// The template file could not be read; what() carries the message for the user.
class TemplateReadError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// Turns a template design into the HTML the editor loads (image-block mode when
// `imageBlockMode`, else flavour mode for letters). The file is read as lines (CR, LF or
// CR LF end a line; UTF-8 unless a byte order mark says otherwise, Latin-1 when it is not
// valid UTF-8), the lines are left in `templateSource` when given, and the text is worked on
// with CR LF after every line.
//
// Image-block mode: the first "< %BeginImageContent% >" ... "< %EndImageContent% >" block is
// repeated once per placed file, each copy after one blank; in each copy the first
// "< %ImageSource% >" becomes <img src="file name"> (with width="N" and the style
// "max-width:100%;height:auto" when an element of the block states the width of its photo
// places as data-mailvane-photo-width="N", in pixels), and for a photo from the host the first
// occurrence of every message tag found in the block gets the host's value (the host is asked
// once per such photo, even when the block holds no tag). "< %FromName% >" and
// "< %FromEmailAddress% >" are replaced everywhere, in any letter case.
// An element whose start tag has the attribute data-mailvane-omit-empty (any element; other
// readers ignore the attribute) is left out, end tag and all, when it holds at least one filled
// tag (a message tag or a sender tag) and every filled tag in it came out empty; an element so
// left out counts as an empty tag for the element around it. Text of the design's own in the
// element does not keep it, so "Taken < %EXIFDateTimeOriginal% >" goes as a whole. A tag left
// as it is (a photo not from the host) keeps its element.
// Flavour mode: the first "<DIV>&nbsp;</DIV>" becomes a DIV of the pictures, each followed by
// " <BR>"; no tag is filled.
//
// Host values, the sender's name and address and file names are text, not markup: they are
// escaped for HTML, so that a caption or a name can neither break the design nor inject
// markup. When the host gives fewer lines than codes, the remaining tags stay as they are.
//
// Throws TemplateReadError when the file cannot be read.
QString expandTemplateHtml(const QString& templatePath, bool imageBlockMode,
                           const TemplateExpansionInput& input,
                           QStringList* templateSource = nullptr);

// The width a design's text states for its photo places, as the expansion gives it to each
// photo: the first data-mailvane-photo-width in its first photo block; 0 when it states none
// (or has no photo block).
int designPhotoWidth(const QString& designText);

} // namespace mv
