#pragma once

#include <QStringList>

class QComboBox;

namespace mv {

// The entries of a combo box's drop-down list, top first.
QStringList comboEntries(const QComboBox& combo);

// Replaces the entries of a combo box's list; nothing is selected afterwards and the edit text of
// an editable combo box is empty.
void setComboEntries(QComboBox& combo, const QStringList& entries);

} // namespace mv
