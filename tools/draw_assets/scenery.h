#pragma once

#include <QPainter>
#include <QRectF>

namespace art {

// The pieces the logo and the icon share, drawn with antialiasing into the given places.

// A dusk sky from deep violet at the top to orange at the horizon.
void paintSky(QPainter& painter, const QRectF& area, double horizon);

void paintSun(QPainter& painter, QPointF centre, double radius);

// Two dunes filling area, the nearer one with a lit crest.
void paintDunes(QPainter& painter, const QRectF& area);

struct KitePose
{
    QPointF centre; // where the spars cross
    double height;  // nose to tail end of the sail
    double tilt;    // degrees, clockwise
    int bows;       // bows on the tail
};

// A four-panel diamond kite with its spars and a tail.
void paintKite(QPainter& painter, const KitePose& pose);

// Where the kite's string is tied, below the crossing of the spars.
QPointF kiteTie(const KitePose& pose);

} // namespace art
