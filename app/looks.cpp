#include "looks.h"

#include "pointer.h"

#include <QFontDatabase>
#include <QPixmap>
#include <QWidget>

namespace dk::looks {

namespace {

QFont installedOr(const QString& family, QFontDatabase::SystemFont fallback, double pointSize)
{
    QFont font =
        QFontDatabase::hasFamily(family) ? QFont(family) : QFontDatabase::systemFont(fallback);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace

QFont terminalFont(double pointSize)
{
    return installedOr(QStringLiteral("Terminal"), QFontDatabase::FixedFont, pointSize);
}

QFont windowFont()
{
    QFont font = terminalFont(6);
    font.setBold(true);
    return font;
}

QFont sansSerifFont()
{
    return installedOr(QStringLiteral("MS Sans Serif"), QFontDatabase::GeneralFont, 8.25);
}

void fillBackground(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QPixmap picture(const QString& name, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1.0)
        return QPixmap(name);
    QString sharp = name;
    sharp.insert(sharp.lastIndexOf(u'.'), QLatin1String("@2x"));
    return QPixmap(sharp); // the reader takes the ratio of 2 from the name
}

QCursor handPointer(qreal devicePixelRatio)
{
    return pixmapPointer(picture(QStringLiteral(":/hand.png"), devicePixelRatio), QPoint(16, 16));
}

} // namespace dk::looks
