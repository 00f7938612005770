#pragma once

#include <QStringList>

class QComboBox;

namespace mv {

// The entries of a combo box's drop-down list, top first.
QStringList comboEntries(const QComboBox& combo);

// Gives the list's empty entries a name a screen reader can say ("Empty").
void nameEmptyEntries(QComboBox& combo);

// Replaces the entries of a combo box's list; nothing is selected afterwards and the edit text of
// an editable combo box is empty.
void setComboEntries(QComboBox& combo, const QStringList& entries);

} // namespace mv
