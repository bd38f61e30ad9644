#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace art {

// The DuneKite logo, a kite over the dunes at dusk with the product name, painted into area
// of image; area is in pixels of the 1x picture and image is scale times as large. False,
// with a message in error, when the name cannot be lettered.
bool paintLogo(QImage& image, QRect area, int scale, QString* error);

// The program icon: the same kite and dunes on a 32 x 32 tile with rounded corners, every
// pixel either fully opaque or fully transparent.
QImage drawIcon();

// The same icon drawn at size x size pixels for desktops that want larger ones (48, 128),
// in full colour with smooth corners.
QImage drawLargeIcon(int size);

} // namespace art
