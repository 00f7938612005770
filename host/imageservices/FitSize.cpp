/*
 * Scales by the smaller side ratio: a 4000 x 3000 image in a 256 x 256 box uses 0.064 and becomes
 * 256 x 192.
 */
#include "host/imageservices/FitSize.h"

#include <algorithm>
#include <cmath>

namespace mv {

QSize fitSize(QSize image, QSize box)
{
    if (image.isEmpty() || box.isEmpty())
        return image;
    if (image.width() <= box.width() && image.height() <= box.height())
        return image;
    const double scale =
        std::min(double(box.width()) / image.width(), double(box.height()) / image.height());
    // The clamp keeps rounding inside the box and above zero for very thin images.
    const int width = std::clamp(int(std::lround(image.width() * scale)), 1, box.width());
    const int height = std::clamp(int(std::lround(image.height() * scale)), 1, box.height());
    return {width, height};
}

} // namespace mv
