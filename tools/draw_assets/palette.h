#pragma once

#include <QImage>

namespace art {

// An 8-bit indexed copy of image with at most maxColours palette entries. Each pixel is
// either opaque or fully transparent (alpha below half counts as transparent, and all
// transparent pixels share one black entry, as icon masks expect). When the picture has
// more colours than that, its channels are coarsened step by step until it fits.
QImage toIndexed(const QImage& image, int maxColours);

} // namespace art
