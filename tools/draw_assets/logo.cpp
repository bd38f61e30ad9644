#include "logo.h"

#include "lettering.h"
#include "palette.h"
#include "scenery.h"

#include <QPainter>
#include <QPainterPath>

namespace art {

namespace {

constexpr QRgb nameColour = qRgb(255, 212, 112);
constexpr QRgb shadow = qRgb(10, 10, 10);
const QColor frameColour(24, 16, 40);

void paintString(QPainter& painter, QPointF tie, QPointF anchor, double width)
{
    const QPointF sag((tie.x() + anchor.x()) / 2, (tie.y() + anchor.y()) / 2 + 10);
    QPainterPath string(tie);
    string.quadTo(sag, anchor);
    painter.setPen(QPen(QColor(44, 30, 48), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(string);
}

// The icon's picture in a 32 x 32 space; larger icons scale the painter.
void paintIconScene(QPainter& painter)
{
    paintSky(painter, QRectF(0, 0, 32, 32), 23);
    paintSun(painter, QPointF(8, 21), 5.5);
    paintDunes(painter, QRectF(0, 18, 32, 14));
    paintKite(painter, {QPointF(16.5, 10.5), 21, 8, 2});
}

} // namespace

bool paintLogo(QImage& image, QRect area, int scale, QString* error)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    QPainterPath card;
    card.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.setClipPath(card);
    const double horizon = area.top() + 84;
    paintSky(painter, area, horizon);
    paintSun(painter, QPointF(area.left() + 46, horizon - 4), 21);
    paintDunes(painter,
               QRectF(area.left(), horizon - 14, area.width(), area.bottom() - horizon + 15));
    const KitePose kite{QPointF(area.left() + 136, area.top() + 40), 60, 14, 3};
    paintString(painter, kiteTie(kite), QPointF(area.left() + 34, area.bottom() - 8), 1.2);
    paintKite(painter, kite);
    painter.setClipping(false);
    painter.setPen(QPen(frameColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(card);
    painter.end();

    const Lettering name{nameColour, shadow, 3 * scale, 2 * scale, 2 * scale, 2 * scale};
    const QRect nameBox(area.left() + 11, area.top() + 11, 92, 18);
    return paintLabel(image, "DuneKite", QRect(nameBox.topLeft() * scale, nameBox.size() * scale),
                      name, error);
}

QImage drawIcon()
{
    QImage scene(32, 32, QImage::Format_RGB32);
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    paintIconScene(painter);
    painter.end();

    // The tile's corners are cut without antialiasing: the icon file keeps only a one-bit
    // mask, and a hard edge looks the same there as in the PNG.
    QImage tile(32, 32, QImage::Format_ARGB32);
    tile.fill(Qt::transparent);
    QPainter shaper(&tile);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, 32, 32), 6, 6);
    shaper.setClipPath(rounded);
    shaper.drawImage(0, 0, scene);
    shaper.setPen(QPen(frameColour, 1));
    shaper.setBrush(Qt::NoBrush);
    shaper.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5.5, 5.5);
    shaper.end();
    return toIndexed(tile, 256);
}

QImage drawLargeIcon(int size)
{
    const double scale = size / 32.0;
    QImage scene(size, size, QImage::Format_RGB32);
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    paintIconScene(painter);
    painter.end();

    // No .ico mask to match here, so the corners and the frame are smooth.
    QImage tile(size, size, QImage::Format_ARGB32);
    tile.fill(Qt::transparent);
    QPainter shaper(&tile);
    shaper.setRenderHint(QPainter::Antialiasing);
    shaper.scale(scale, scale);
    // The brush follows the painter's scale; its own transform undoes it, so the scene's
    // pixels land one to one.
    QBrush picture(scene);
    picture.setTransform(QTransform::fromScale(1 / scale, 1 / scale));
    shaper.setPen(Qt::NoPen);
    shaper.setBrush(picture);
    shaper.drawRoundedRect(QRectF(0, 0, 32, 32), 6, 6);
    shaper.setPen(QPen(frameColour, 1));
    shaper.setBrush(Qt::NoBrush);
    shaper.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5.5, 5.5);
    shaper.end();
    return tile;
}

} // namespace art
