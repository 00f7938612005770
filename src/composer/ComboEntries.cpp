#include "composer/ComboEntries.h"

#include <QComboBox>

namespace mv {

QStringList comboEntries(const QComboBox& combo)
{
    QStringList entries;
    entries.reserve(combo.count());
    for (int i = 0; i < combo.count(); ++i)
        entries.append(combo.itemText(i));
    return entries;
}

void setComboEntries(QComboBox& combo, const QStringList& entries)
{
    combo.clear();
    combo.addItems(entries);
    combo.setCurrentIndex(-1);
    if (combo.isEditable())
        combo.setEditText(QString());
}

} // namespace mv
