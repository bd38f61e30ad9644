#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <string_view>

namespace art {

struct Lettering
{
    QRgb colour;
    QRgb shadowColour;
    int penWidth;    // thickness of upright strokes, in pixels: the bold weight
    int penHeight;   // thickness of level strokes, in pixels
    int gap;         // least clear pixels between two letters
    int shadowDepth; // the shadow falls 1 to this many pixels down and to the right
};

// Paints text so that its letters, shadow excluded, reach exactly the four edges of box.
// Returns false, leaving a message in error, when a character is missing or the text
// does not fit.
bool paintLabel(QImage& image, std::string_view text, QRect box, const Lettering& style,
                QString* error);

} // namespace art
