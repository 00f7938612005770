/*
 * Maps a level to its quality name's index by checking the shared ranges in order.
 */
#include "photos/core/ResizeChoices.h"

namespace mv {

int qualityNameIndex(int level)
{
    for (int i = 0; i < int(kQualityNames.size()); ++i) {
        if (level >= kQualityNames[i].lowest && level <= kQualityNames[i].highest)
            return i;
    }
    return -1;
}

} // namespace mv
