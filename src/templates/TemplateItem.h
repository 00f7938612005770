#pragma once

#include <QImage>
#include <QString>

namespace mv {

// One entry of the template list: the "Blank" design, a template package or a letter.
struct TemplateItem
{
    QString packagePath;          // full path of the package or letter; empty for "Blank"
    QImage preview;               // the entry's own picture (24-bit colour); null when none
    bool showsPlaceholder = true; // draw a shared placeholder instead of preview
    bool isLetter = false;        // an IncrediMail letter (".IMF")
    QString displayName;          // the list's caption

    bool isBlank() const { return packagePath.isEmpty(); }
};

} // namespace mv
