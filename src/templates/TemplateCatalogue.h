#pragma once

#include "platform/Result.h"
#include "templates/TemplateItem.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mv {

// A candidate the template list leaves out, and why: reason.message is a sentence naming the
// file ("The package "/t/Old.TPK" holds no "preview.jpg"."), reason.detail what the library said.
struct LeftOutTemplate
{
    QString path;
    Failure reason;
};

// Where the catalogue looks for candidates.
struct TemplateFolders
{
    QString templates; // packages (".TPK", ".CAB") and letters (".IMF")
    QString letters;   // letters only; empty when there is none
};

// The plug-in's templates folder: ModuleFolder + "/Templates".
QString templatesFolder(const QString& moduleFolder);

// The IncrediMail letters folder: the value "CommonDataPath" of the key "SOFTWARE\IncrediMail"
// in the machine's hive, followed by "/Letter". Empty when the key or the value is missing, is
// not text, or the hive cannot be read; nothing is reported then.
QString lettersFolder();

// Both folders for a plug-in installed in moduleFolder.
TemplateFolders templateFolders(const QString& moduleFolder);

// The per-entry check while a package is examined: removes from `required` the first name
// that equals the entry's whole stored name without regard to letter case (so
// "images\preview.jpg" is not "preview.jpg"), and sets stop once nothing is left.
void matchRequiredEntry(QStringList& required, const QString& entryName, bool& stop);

// The template list: "Blank" first (its own preview, no placeholder), then the packages by
// display name, then the letters by display name (ties in the order of their paths), so the list
// reads the same on every run.
//
// Candidates are the ordinary files of the templates folder whose extension, in any letter
// case, is ".TPK", ".CAB" or ".IMF", and the ".IMF" files of the letters folder; hidden files
// (names beginning with ".") and folders are passed over.
// - A package is listed when it is a cabinet holding "preview.jpg" and "message.htm" at its top
//   level (names in any letter case), every entry's name stays inside the folder it would be
//   unpacked into, and "message.htm" can be decompressed. Its name comes from "main.xml"
//   (templateDisplayName), else the file name with its extension; its preview is the decoded
//   "preview.jpg" at its own size (a picture over 256 pixels on a side is scaled down to fit),
//   else the blank placeholder is shown.
// - A letter is listed when its "content.ini" has the type "letter" in any letter case; its
//   name is "Display", else the file name with its extension; it shows the letter placeholder.
// A candidate that cannot be opened, is damaged, would unpack to more than the unpacking limit
// (Cabinet::MaxExtractedBytes: "too large", as choosing it would find) or does not qualify is
// left out; the rest of the list is still built. Each one left out is added to leftOut when
// given, else reported with qWarning ("<reason> It is left out of the template list."), so that
// a package that does not appear leaves a trace. Only these small entries are decompressed, into
// memory; nothing is written to disk and no package file is changed.
QList<TemplateItem> buildTemplateCatalogue(const TemplateFolders& folders,
                                           QList<LeftOutTemplate>* leftOut = nullptr);

// The line that tells the user of a candidate left out of the list.
QString leftOutTemplateText(const LeftOutTemplate& leftOut);

// The caption the template list shows for item: its display name, except that "Blank" is shown
// in the user's language. The display name itself stays "Blank", the name --template takes.
QString templateCaption(const TemplateItem& item);

} // namespace mv
