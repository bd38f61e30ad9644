#pragma once

#include <QImage>
#include <QString>

namespace art {

// The main window's background: the textured checkerboard, the seven painted labels and the
// product logo, 386 x 299 pixels without alpha. A null image, with a message in error, when
// a label cannot be lettered.
QImage drawBackground(QString* error);

} // namespace art
