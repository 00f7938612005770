#pragma once

#include "editor/TableEditing.h"

#include <QColor>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace mv {

// The dialogs of the editor's commands. Each is modal, returns what the user confirmed or
// nothing when cancelled, and carries object names for its fields, so that tests and
// accessibility tools find them.

struct LinkChoice
{
    QString text;
    QString target;
    // False for a selection of pictures or several paragraphs: it becomes the link as it is.
    bool textEditable = true;
};
// "Hypertext Link" ("HyperlinkDialog": "eLinkText", "eLinkTarget").
std::optional<LinkChoice> askHyperlink(QWidget* parent, const LinkChoice& initial);

struct NewTable
{
    int rows = 2;
    int columns = 3;
    int border = 1;
};
// "Insert Table" ("InsertTableDialog": "seRows", "seColumns", "seBorder").
std::optional<NewTable> askNewTable(QWidget* parent);

// "Table Properties" ("TablePropertiesDialog": "seBorder", "bBorderColor", "sePadding",
// "seWidth", "bCellColor", "cbNoCellColor").
std::optional<TableLook> askTableLook(QWidget* parent, const TableLook& initial);

// "Split Cells" ("SplitCellsDialog": "seColumns", "seRows"); width: columns, height: rows.
std::optional<QSize> askCellSplit(QWidget* parent, QSize initial);

struct PageBackgroundChoice
{
    QColor colour;   // invalid: none
    QString picture; // a file path; empty: none
};
// "Background" ("BackgroundDialog": "bPageColor", "cbNoPageColor", "ePicture", "bBrowse",
// "bNoPicture").
std::optional<PageBackgroundChoice> askPageBackground(QWidget* parent,
                                                      const PageBackgroundChoice& initial);

// The picture file dialog ("PictureFileDialog"): a picture file to insert, or empty.
QString askPictureFile(QWidget* parent, const QString& title);

// A colour dialog for "More Colors..." ("ColorDialog").
std::optional<QColor> askColour(QWidget* parent, const QColor& initial);

} // namespace mv
