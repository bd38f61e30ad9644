#include "browser/folder_icons.h"

#include <QPainter>
#include <QPolygon>

namespace dk {

namespace {

const QColor kOutline(96, 72, 0);
const QColor kBack(224, 176, 48);
const QColor kFront(255, 216, 96);

} // namespace

QPixmap drawFolder(bool open)
{
    QPixmap pixmap(16, 13);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(kOutline);

    // The tab and the back of the folder, common to both.
    painter.setBrush(kBack);
    painter.drawPolygon(QPolygon({QPoint(0, 2), QPoint(1, 1), QPoint(5, 1), QPoint(6, 2),
                                  QPoint(13, 2), QPoint(13, 12), QPoint(0, 12)}));
    painter.setBrush(kFront);
    if (open) {
        // The front flap tilted forward, showing the inside.
        painter.drawPolygon(QPolygon({QPoint(3, 5), QPoint(15, 5), QPoint(13, 12), QPoint(0, 12)}));
    } else {
        painter.drawRect(0, 4, 13, 8);
    }
    return pixmap;
}

} // namespace dk
