#pragma once

#include <QSize>

namespace mv {

// The size of an image scaled to fit inside box with its proportions kept. Never larger than
// the image itself: a picture that already fits keeps its size. Each side is at least 1.
QSize fitSize(QSize image, QSize box);

} // namespace mv
