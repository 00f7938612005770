/*
 * Reads and replaces a combo box's list as a QStringList, and gives its empty entries an
 * accessible name.
 */
#include "composer/ComboEntries.h"

#include <QComboBox>
#include <QCoreApplication>

namespace mv {

QStringList comboEntries(const QComboBox& combo)
{
    QStringList entries;
    entries.reserve(combo.count());
    for (int i = 0; i < combo.count(); ++i)
        entries.append(combo.itemText(i));
    return entries;
}

void nameEmptyEntries(QComboBox& combo)
{
    for (int i = 0; i < combo.count(); ++i) {
        if (combo.itemText(i).isEmpty())
            combo.setItemData(i, QCoreApplication::translate("mv::ComboEntries", "Empty"),
                              Qt::AccessibleTextRole);
    }
}

void setComboEntries(QComboBox& combo, const QStringList& entries)
{
    combo.clear();
    combo.addItems(entries);
    nameEmptyEntries(combo);
    // Adding items to an empty combo box selects the first one, so the selection and edit text are
    // cleared afterwards.
    combo.setCurrentIndex(-1);
    if (combo.isEditable())
        combo.setEditText(QString());
}

} // namespace mv
