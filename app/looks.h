#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QPixmap>

class QWidget;

namespace dk::looks {

// "Terminal", or the platform's fixed-pitch font where it is not installed.
QFont terminalFont(double pointSize);

// The window's own font, "Terminal" 6 pt bold; no control or text is drawn with it.
QFont windowFont();

// "MS Sans Serif" 8.25 pt, or the platform's default sans where it is not installed.
QFont sansSerifFont();

void fillBackground(QWidget& widget, const QColor& colour);

// One of the program's pictures, by its resource name (":/background.png"), in the drawing
// for a screen of the given device pixel ratio: the twice as large "@2x" drawing, with a
// device pixel ratio of 2, wherever the screen has more than one device pixel to a layout
// pixel. QPixmap does not look for "@2x" files itself; only QIcon does. The 1x drawing is
// read from its plain pixels (background.rgb beside background.png) where they are there:
// decoding the PNG cost a fifth of the start-up, and reading any picture file made Qt load
// its image format plug-ins to ask each whether it was theirs.
QPixmap picture(const QString& name, qreal devicePixelRatio);

// The window's icon, for screens of the given (largest) device pixel ratio.
QIcon windowIcon(qreal devicePixelRatio);

// The one hand pointer of the check box and the hotspots, active at its centre, drawn for a
// screen of the given device pixel ratio.
QCursor handPointer(qreal devicePixelRatio);

} // namespace dk::looks
