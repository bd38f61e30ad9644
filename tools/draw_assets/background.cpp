#include "background.h"

#include "lettering.h"
#include "logo.h"
#include "noise.h"

#include <algorithm>
#include <array>

namespace art {

namespace {

constexpr QRgb purple = qRgb(92, 72, 131);
constexpr QRgb slate = qRgb(79, 82, 113);
constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb lightBlue = qRgb(125, 169, 249);
constexpr QRgb shadow = qRgb(10, 10, 10);

struct Label
{
    const char* text;
    QRgb colour;
    QRect box; // the letters' extent without the shadow, both ends included
};

// The hotspots of the window lie over these boxes, so they are fixed to the pixel.
const std::array<Label, 7> labels = {{
    {"Load Palette (Sprite View Only)", lightBlue, QRect(QPoint(21, 163), QPoint(192, 172))},
    {"Sprite View", white, QRect(QPoint(9, 185), QPoint(110, 200))},
    {"BG Mapper", white, QRect(QPoint(10, 215), QPoint(106, 230))},
    {"Save Dir", lightBlue, QRect(QPoint(131, 217), QPoint(191, 227))},
    {"Tile Viewer", white, QRect(QPoint(9, 245), QPoint(108, 257))},
    {"Help", lightBlue, QRect(QPoint(11, 279), QPoint(40, 290))},
    {"About", lightBlue, QRect(QPoint(57, 279), QPoint(97, 290))},
}};

const QRect logoArea(QPoint(207, 170), QPoint(381, 296));

// Square edges at 0, 31, 63, 94, 126, ...: k * 31.5 rounded down, so the squares are
// alternately 31 and 32 pixels wide and average the 31.5 that fits the window. The position
// is in picture pixels of the 1x picture, so the 2x picture has its edges at twice these.
int squareIndex(int position)
{
    return (2 * position + 1) / 63;
}

// A box of the 1x picture covers scale x scale pixels of each of its pixels in the larger one.
QRect scaled(QRect box, int scale)
{
    return QRect(box.topLeft() * scale, box.size() * scale);
}

int clampChannel(int value)
{
    return std::clamp(value, 0, 255);
}

// The grain is drawn per pixel at every scale: finer on the larger picture, as paper would be.
void paintCheckerboard(QImage& image, int scale)
{
    Noise noise(0x44756E654B697465ull);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb base =
                (squareIndex(x / scale) + squareIndex(y / scale)) % 2 == 0 ? purple : slate;
            // Mostly brightness, a little hue: a fine grain like paper, at most 6 either way.
            const int grain = noise.between(-4, 4);
            image.setPixel(x, y,
                           qRgb(clampChannel(qRed(base) + grain + noise.between(-2, 2)),
                                clampChannel(qGreen(base) + grain + noise.between(-2, 2)),
                                clampChannel(qBlue(base) + grain + noise.between(-2, 2))));
        }
    }
}

// Only the labels may show their exact colours, so that anything else in the picture can
// never be taken for a label's letters.
void reserveLabelColours(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
            if (pixel == white || pixel == lightBlue) {
                image.setPixel(x, y, qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel) - 1));
            }
        }
    }
}

// The smallest label gets one-pixel level strokes, or its small letters would close up. The
// weight is chosen on the 1x box, so the larger picture keeps the same proportions.
Lettering letteringFor(const Label& label, int scale)
{
    const int height = label.box.height();
    const int penWidth = height >= 13 ? 3 : 2;
    const int penHeight = height >= 11 ? 2 : 1;
    return {label.colour,           shadow,
            penWidth * scale,       penHeight * scale,
            (penWidth - 1) * scale, (penWidth - 1) * scale};
}

} // namespace

QImage drawBackground(int scale, QString* error)
{
    QImage image(QSize(386, 299) * scale, QImage::Format_RGB32);
    paintCheckerboard(image, scale);
    if (!paintLogo(image, logoArea, scale, error)) {
        return {};
    }
    reserveLabelColours(image);
    for (const Label& label : labels) {
        if (!paintLabel(image, label.text, scaled(label.box, scale), letteringFor(label, scale),
                        error)) {
            return {};
        }
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace art
