#pragma once

#include <QCursor>
#include <QPixmap>
#include <QPoint>

namespace dk {

// A mouse pointer from pixmap whose active point lies at activePoint, in layout pixels of the
// picture (the point of a 32 x 32 pointer, also when pixmap is its 64 x 64 drawing with a
// device pixel ratio of 2).
QCursor pixmapPointer(const QPixmap& pixmap, QPoint activePoint);

} // namespace dk
