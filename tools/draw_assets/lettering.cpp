#include "lettering.h"

#include "glyphs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

// std::lround rounds halves away from zero; this rounds them up, the same way on every platform.
int roundToPixel(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

// A label's ink, one byte a pixel, before it is put on the picture.
class Mask
{
public:
    explicit Mask(QSize size) : m_size(size), m_ink(size.width() * size.height(), 0) {}

    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_size.width() && y < m_size.height() &&
               m_ink[y * m_size.width() + x] != 0;
    }

    void stamp(int x, int y, int width, int height)
    {
        for (int dy = 0; dy < height; ++dy) {
            for (int dx = 0; dx < width; ++dx) {
                if (x + dx < m_size.width() && y + dy < m_size.height()) {
                    m_ink[(y + dy) * m_size.width() + x + dx] = 1;
                }
            }
        }
    }

    QRect extent() const
    {
        QRect found;
        for (int y = 0; y < m_size.height(); ++y) {
            for (int x = 0; x < m_size.width(); ++x) {
                if (at(x, y)) {
                    found |= QRect(x, y, 1, 1);
                }
            }
        }
        return found;
    }

    QSize size() const { return m_size; }

private:
    QSize m_size;
    std::vector<unsigned char> m_ink;
};

// Bresenham's line with a rectangular pen: the ink stays inside the rectangle spanned by the
// two ends and the pen, which is what makes the label's extent exact.
void drawSegment(Mask& mask, QPoint from, QPoint to, QSize pen)
{
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint at = from;
    for (;;) {
        mask.stamp(at.x(), at.y(), pen.width(), pen.height());
        if (at == to) {
            return;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.rx() += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.ry() += stepY;
        }
    }
}

int frameWidth(const Glyph& glyph, double scale, const Lettering& style)
{
    const int span = roundToPixel(glyph.width * scale);
    return glyph.strokes.empty() ? span : span + style.penWidth;
}

int lineWidth(const std::vector<const Glyph*>& glyphs, double scale, const Lettering& style)
{
    int total = style.gap * (static_cast<int>(glyphs.size()) - 1);
    for (const Glyph* glyph : glyphs) {
        total += frameWidth(*glyph, scale, style);
    }
    return total;
}

// The largest horizontal scale whose line still fits; the width is a step function of it.
double widestScale(const std::vector<const Glyph*>& glyphs, int width, const Lettering& style)
{
    double low = 0.0;
    double high = 32.0;
    for (int round = 0; round < 64; ++round) {
        const double middle = (low + high) / 2;
        (lineWidth(glyphs, middle, style) <= width ? low : high) = middle;
    }
    return low;
}

// Left edge of each glyph's frame; the pixels left over after the widest fitting scale are
// shared out evenly among the gaps, so the line ends exactly at the box's right edge.
std::vector<int> placeGlyphs(const std::vector<const Glyph*>& glyphs, double scale, int width,
                             const Lettering& style)
{
    const int gaps = static_cast<int>(glyphs.size()) - 1;
    const int spare = width - lineWidth(glyphs, scale, style);
    std::vector<int> origins;
    int x = 0;
    for (int index = 0; index <= gaps; ++index) {
        origins.push_back(x);
        const int share =
            (index + 1) * spare / std::max(gaps, 1) - index * spare / std::max(gaps, 1);
        x += frameWidth(*glyphs[index], scale, style) + style.gap + share;
    }
    return origins;
}

struct VerticalFit
{
    double top;
    double scale;
};

VerticalFit fitHeight(const std::vector<const Glyph*>& glyphs, int height, const Lettering& style)
{
    double top = 1e9;
    double bottom = -1e9;
    for (const Glyph* glyph : glyphs) {
        for (const Stroke& stroke : glyph->strokes) {
            for (const StrokePoint& point : stroke) {
                top = std::min(top, point.y);
                bottom = std::max(bottom, point.y);
            }
        }
    }
    return {top, (height - style.penHeight) / (bottom - top)};
}

void drawGlyph(Mask& mask, const Glyph& glyph, int origin, double scale, VerticalFit fit,
               const Lettering& style)
{
    const QSize pen(style.penWidth, style.penHeight);
    const auto place = [&](StrokePoint point) {
        return QPoint(origin + roundToPixel(point.x * scale),
                      roundToPixel((point.y - fit.top) * fit.scale));
    };
    for (const Stroke& stroke : glyph.strokes) {
        for (std::size_t index = 0; index < stroke.size(); ++index) {
            const QPoint from = place(stroke[index]);
            drawSegment(mask, from, index + 1 < stroke.size() ? place(stroke[index + 1]) : from,
                        pen);
        }
    }
}

void transfer(QImage& image, const Mask& mask, QPoint offset, const Lettering& style)
{
    for (int y = 0; y < mask.size().height(); ++y) {
        for (int x = 0; x < mask.size().width(); ++x) {
            if (!mask.at(x, y)) {
                continue;
            }
            image.setPixel(offset + QPoint(x, y), style.colour);
            // The shadow fills every step of its depth, so that it reads as one solid edge,
            // and never covers a letter.
            for (int depth = 1; depth <= style.shadowDepth; ++depth) {
                if (!mask.at(x + depth, y + depth)) {
                    image.setPixel(offset + QPoint(x + depth, y + depth), style.shadowColour);
                }
            }
        }
    }
}

} // namespace

bool paintLabel(QImage& image, std::string_view text, QRect box, const Lettering& style,
                QString* error)
{
    std::vector<const Glyph*> glyphs;
    for (char character : text) {
        const Glyph* glyph = findGlyph(character);
        if (glyph == nullptr) {
            *error = QStringLiteral("no glyph for '%1'").arg(QChar(character));
            return false;
        }
        glyphs.push_back(glyph);
    }
    const double scale = widestScale(glyphs, box.width(), style);
    const std::vector<int> origins = placeGlyphs(glyphs, scale, box.width(), style);
    const VerticalFit fit = fitHeight(glyphs, box.height(), style);
    Mask mask(box.size());
    for (std::size_t index = 0; index < glyphs.size(); ++index) {
        drawGlyph(mask, *glyphs[index], origins[index], scale, fit, style);
    }
    if (mask.extent() != QRect(QPoint(0, 0), box.size())) {
        *error = QStringLiteral("\"%1\" does not fill its box").arg(QString::fromUtf8(text));
        return false;
    }
    transfer(image, mask, box.topLeft(), style);
    return true;
}

} // namespace art
