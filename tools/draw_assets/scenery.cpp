/*
 * Paints the parts of a dusk landscape with a kite, each function drawing over what is already on
 * the painter, so callers go from back to front: sky, sun, dunes, kite. Shapes are given as
 * fractions of an area or of the kite's height, which lets one set of numbers serve every picture
 * size. The kite is drawn in its own frame, and the same frame tells where its string is tied.
 * Except for the kite, which restores the painter, the functions can leave their pen and brush
 * set.
 */
#include "scenery.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>

namespace art {

void paintSky(QPainter& painter, const QRectF& area, double horizon)
{
    // Only y varies between the two ends, so the bands are level; below the horizon the last
    // colour simply continues.
    QLinearGradient sky(0, area.top(), 0, horizon);
    sky.setColorAt(0.0, QColor(40, 26, 86));
    sky.setColorAt(0.55, QColor(122, 52, 112));
    sky.setColorAt(1.0, QColor(240, 136, 82));
    painter.fillRect(area, sky);
}

void paintSun(QPainter& painter, QPointF centre, double radius)
{
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0.0, QColor(255, 238, 168));
    glow.setColorAt(0.75, QColor(255, 200, 96));
    glow.setColorAt(1.0, QColor(248, 160, 72));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
}

namespace {

// Fractions outside 0 to 1 are allowed and land outside the area: across = -0.02 in a 32-wide area
// lies 0.64 left of its edge.
QPointF at(const QRectF& area, double across, double down)
{
    return {area.left() + across * area.width(), area.top() + down * area.height()};
}

// Expects a crest running left to right. The lower corners lie one unit outside the area, which
// keeps the shape's antialiased sides and bottom out of the picture.
QPainterPath fillBelow(const QPainterPath& crest, const QRectF& area)
{
    QPainterPath shape = crest;
    shape.lineTo(area.bottomRight() + QPointF(1, 1));
    shape.lineTo(area.bottomLeft() + QPointF(-1, 1));
    shape.closeSubpath();
    return shape;
}

} // namespace

void paintDunes(QPainter& painter, const QRectF& area)
{
    QPainterPath far(at(area, -0.02, 0.42));
    far.cubicTo(at(area, 0.22, 0.02), at(area, 0.42, 0.08), at(area, 0.60, 0.36));
    far.cubicTo(at(area, 0.74, 0.56), at(area, 0.88, 0.22), at(area, 1.02, 0.30));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(176, 96, 66));
    painter.drawPath(fillBelow(far, area));

    // The near dune comes second, so it covers the lower part of the far one.
    QPainterPath near(at(area, -0.02, 0.88));
    near.cubicTo(at(area, 0.30, 0.52), at(area, 0.56, 0.30), at(area, 0.80, 0.52));
    near.cubicTo(at(area, 0.90, 0.62), at(area, 0.96, 0.66), at(area, 1.02, 0.64));
    QLinearGradient sand(at(area, 0, 0.3), at(area, 0, 1.0));
    sand.setColorAt(0.0, QColor(236, 174, 98));
    sand.setColorAt(1.0, QColor(196, 122, 68));
    painter.setBrush(sand);
    painter.drawPath(fillBelow(near, area));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(252, 214, 144), std::max(1.0, area.height() * 0.035), Qt::SolidLine,
                        Qt::RoundCap));
    // Strokes the open crest rather than the closed shape, so the highlight follows the ridge
    // alone. Its width is 1 until the area is about 28.6 high, then grows with it.
    painter.drawPath(near);
}

namespace {

// The sail in units of the kite's height, with the spars crossing at the origin.
const QPointF nose(0, -0.32);
// The tips are 0.66 apart, and nose to tail measures 0.32 + 0.68 = 1, so scaling by the height
// gives a sail exactly that tall.
const QPointF leftTip(-0.33, 0);
const QPointF rightTip(0.33, 0);
const QPointF tail(0, 0.68);

// The line width is in units of the kite's height too, since the painter's scale enlarges pens
// along with shapes: 0.03 at height 60 comes out as 1.8.
void paintSail(QPainter& painter, double line)
{
    struct Panel
    {
        QPointF end;
        QPointF tip;
        QColor colour;
    };
    const std::array<Panel, 4> panels = {{
        {nose, leftTip, QColor(220, 56, 72)},
        {nose, rightTip, QColor(252, 196, 60)},
        {tail, leftTip, QColor(36, 156, 150)},
        {tail, rightTip, QColor(244, 118, 44)},
    }};
    painter.setPen(Qt::NoPen);
    for (const Panel& panel : panels) {
        painter.setBrush(panel.colour);
        const std::array<QPointF, 3> corners = {panel.end, panel.tip, QPointF(0, 0)};
        painter.drawPolygon(corners.data(), 3);
    }
    // The spars go over the panels and hide the seams between them.
    painter.setPen(QPen(QColor(74, 42, 32), line * 0.8));
    painter.drawLine(nose, tail);
    painter.drawLine(leftTip, rightTip);
    // The outline goes last, over the outer edges of the panels and the ends of the spars.
    painter.setPen(QPen(QColor(34, 20, 30), line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(std::array<QPointF, 4>{nose, rightTip, tail, leftTip}.data(), 4);
}

void paintTail(QPainter& painter, double line, int bows)
{
    QPainterPath ribbon(tail);
    ribbon.cubicTo(QPointF(-0.16, 0.86), QPointF(0.12, 1.02), QPointF(-0.06, 1.28));
    painter.setPen(QPen(QColor(34, 20, 30), line * 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ribbon);
    for (int bow = 1; bow <= bows; ++bow) {
        // Spaces the bows evenly along the ribbon, the last at 95% of its length: three bows sit
        // at about 32%, 63% and 95%. With no bows the loop never runs, so nothing is divided by
        // zero.
        const QPointF knot = ribbon.pointAtPercent(double(bow) / bows * 0.95);
        const double reach = 0.09;
        painter.setBrush(bow % 2 == 1 ? QColor(220, 56, 72) : QColor(252, 196, 60));
        painter.setPen(Qt::NoPen);
        // Two mirrored triangles meet at the knot; they keep the kite's axes and do not turn with
        // the ribbon.
        for (double side : {-1.0, 1.0}) {
            const std::array<QPointF, 3> wing = {knot, knot + QPointF(side * reach, -reach * 0.6),
                                                 knot + QPointF(side * reach, reach * 0.6)};
            painter.drawPolygon(wing.data(), 3);
        }
    }
}

} // namespace

namespace {

// QTransform applies the call made last first: a point is scaled, then turned about the spar
// crossing, then moved to the centre. Another order would also scale or turn the centre's offset.
QTransform kiteFrame(const KitePose& pose)
{
    QTransform frame;
    frame.translate(pose.centre.x(), pose.centre.y());
    frame.rotate(pose.tilt);
    frame.scale(pose.height, pose.height);
    return frame;
}

} // namespace

void paintKite(QPainter& painter, const KitePose& pose)
{
    painter.save();
    // Passing true combines the frame with the painter's present transform, so a scale set by the
    // caller still applies.
    painter.setTransform(kiteFrame(pose), true);
    // Lines keep about the same width in pixels whatever the kite's size.
    const double line = std::max(1.0, pose.height * 0.03) / pose.height;
    // The ribbon is painted before the sail, whose outline then covers the place where they join.
    paintTail(painter, line, pose.bows);
    paintSail(painter, line);
    painter.restore();
}

QPointF kiteTie(const KitePose& pose)
{
    // The tie lies on the long spar, a tenth of the height below the crossing. At height 60 and
    // tilt 14 it is about 1.5 left of the centre and 5.8 below it, in the caller's coordinates.
    return kiteFrame(pose).map(QPointF(0, 0.1));
}

} // namespace art
