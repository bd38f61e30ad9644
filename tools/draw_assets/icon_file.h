#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace art {

// A Windows .ico file holding images, in order, each square and at most 256 pixels a side.
// An 8-bit indexed image (at most 256 colours; transparent pixels on a black palette
// entry) is kept as a classic bitmap with palette and one-bit mask; any other as a 32-bit
// bitmap with alpha, or, at 256 pixels, as PNG, as Windows expects that size.
QByteArray icoFile(const QList<QImage>& images);

} // namespace art
