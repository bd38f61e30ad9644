#include "controls/pointer.h"

#include <QGuiApplication>

namespace dk {

QCursor pixmapPointer(const QPixmap& pixmap, QPoint activePoint)
{
    // Qt 6.4's X11 platform gives the X server the pixmap's pixels and the hot spot exactly
    // as they are, so there the hot spot is counted in the pixmap's own pixels. The Windows
    // platform scales the pixmap to the screen and the hot spot with it, from layout pixels.
    const bool countsDevicePixels = QGuiApplication::platformName() == QLatin1String("xcb");
    const QPoint hotSpot = countsDevicePixels
                               ? (QPointF(activePoint) * pixmap.devicePixelRatio()).toPoint()
                               : activePoint;
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

} // namespace dk
