#pragma once

#include <QImage>
#include <QString>

namespace art {

// The main window's background: the textured checkerboard, the seven painted labels and the
// product logo, 386 x 299 pixels without alpha at scale 1; at scale 2 the same picture
// drawn anew at 772 x 598 for high-density screens, each label filling exactly its box
// twice as large. A null image, with a message in error, when a label cannot be lettered.
QImage drawBackground(int scale, QString* error);

} // namespace art
