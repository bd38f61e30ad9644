#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>

class QWidget;

namespace dk::looks {

// "Terminal", or the platform's fixed-pitch font where it is not installed.
QFont terminalFont(double pointSize);

// The window's own font, "Terminal" 6 pt bold; no control or text is drawn with it.
QFont windowFont();

// "MS Sans Serif" 8.25 pt, or the platform's default sans where it is not installed.
QFont sansSerifFont();

void fillBackground(QWidget& widget, const QColor& colour);

// The one hand pointer of the check box and the hotspots, active at its centre.
QCursor handPointer();

} // namespace dk::looks
