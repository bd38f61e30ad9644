/*
 * Reduces a picture to a palette by dropping low bits from its colour channels until few enough
 * distinct colours remain, then maps each pixel to its entry.
 */
#include "palette.h"

#include <QHash>
#include <QList>

namespace art {

namespace {

QRgb settle(QRgb pixel, int droppedBits)
{
    // Every transparent pixel becomes the same value 0, which stays distinct from opaque black,
    // 0xFF000000.
    if (qAlpha(pixel) < 128) {
        return 0;
    }
    // With 3 dropped bits the mask is 0xF8, so 255 becomes 248.
    const int keep = 0xFF & ~((1 << droppedBits) - 1);
    return qRgb(qRed(pixel) & keep, qGreen(pixel) & keep, qBlue(pixel) & keep);
}

// Palette entries in the order they are first met, so the same picture gives the same file.
QList<QRgb> collectColours(const QImage& image, int droppedBits)
{
    QList<QRgb> colours;
    QHash<QRgb, int> seen;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = settle(image.pixel(x, y), droppedBits);
            if (!seen.contains(colour)) {
                seen.insert(colour, int(colours.size()));
                colours.append(colour);
            }
        }
    }
    return colours;
}

} // namespace

QImage toIndexed(const QImage& image, int maxColours)
{
    int droppedBits = 0;
    QList<QRgb> colours = collectColours(image, droppedBits);
    // Each round starts again from the original pixels. At 8 dropped bits only opaque black and
    // transparent can remain, so the loop ends if maxColours is at least 2.
    while (colours.size() > maxColours) {
        colours = collectColours(image, ++droppedBits);
    }
    QHash<QRgb, int> indexOf;
    for (int index = 0; index < colours.size(); ++index) {
        indexOf.insert(colours[index], index);
    }
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(colours);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The same droppedBits as in the last collection must be used, or a colour could be
            // missing from the table and silently get index 0.
            indexed.setPixel(x, y, uint(indexOf.value(settle(image.pixel(x, y), droppedBits))));
        }
    }
    return indexed;
}

} // namespace art
