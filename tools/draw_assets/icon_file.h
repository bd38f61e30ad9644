#pragma once

#include <QByteArray>
#include <QImage>

namespace art {

// A Windows .ico file holding image, an 8-bit indexed picture of at most 256 x 256 pixels
// with at most 256 colours, as a classic bitmap entry (palette, pixels and a one-bit
// transparency mask). Transparent pixels must use a black palette entry.
QByteArray icoFile(const QImage& image);

} // namespace art
