#pragma once

#include "templates/TemplateItem.h"

#include <QString>
#include <QStringList>

namespace mv {

// What a package or letter leaves in the working folder once it is unpacked there.
struct ExtractedTemplate
{
    QStringList templateFiles;  // TemplateFiles: the stored names of the entries written
    QString designPath;         // the design to expand: the package's "message.htm" or the
                                // letter's "flavor.htm", as unpacked
    bool imageBlockMode = true; // true for a package; false (flavour mode) for a letter
};

// The per-entry step of unpacking: appends the entry's stored name; never stops.
void recordTemplateEntry(QStringList& templateFiles, const QString& entryName, bool& stop);

// Unpacks the package or letter of item (not "Blank") into the working folder: every entry,
// under its stored name ("images\frame.gif" as images/frame.gif), creating folders and
// replacing files of the same name, except that a file listed in keepFiles (the photos placed
// in the message, by full path) is never replaced: that entry is skipped and left out of
// templateFiles. Nothing is written outside the working folder, and nothing at all when the
// package cannot be used. The design is found by its whole stored name without regard to
// letter case; a ".IMF" file is a letter.
//
// Throws TemplateError, with the working folder unchanged, when the file has vanished or
// cannot be opened, when it is damaged, would unpack to more than Cabinet::MaxExtractedBytes
// ("is too large to be unpacked") or holds a name that leads outside the folder, or when it has
// no design file.
ExtractedTemplate extractTemplate(const TemplateItem& item, const QString& workingFolder,
                                  const QStringList& keepFiles = {});

// Deletes the files of the template applied before (TemplateFiles) from the working folder,
// and the folders they created once empty. Only inside the working folder: a name that leads
// outside it, or through a symbolic link, is passed over; so are files already gone. Never
// throws.
void deleteTemplateFiles(const QString& workingFolder, const QStringList& templateFiles);

} // namespace mv
