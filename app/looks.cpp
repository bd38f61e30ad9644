#include "app/looks.h"

#include "controls/pointer.h"

#include <QFontDatabase>
#include <QPixmap>
#include <QResource>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace dk::looks {

namespace {

// Whether the font database lists the family, alone or as "family [foundry]". Not
// QFontDatabase::hasFamily: it first puts the name through the system's font
// substitutions, which for a family that is not installed is a search through the whole
// font configuration (1.6 M instructions of the start-up for the two families).
bool isInstalled(const QString& family)
{
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(), [&family](const QString& listed) {
        return listed.compare(family, Qt::CaseInsensitive) == 0 ||
               (listed.startsWith(family, Qt::CaseInsensitive) &&
                listed.mid(family.size()).startsWith(QLatin1String(" [")));
    });
}

QFont installedOr(const QString& family, QFontDatabase::SystemFont fallback, double pointSize)
{
    QFont font = isInstalled(family) ? QFont(family) : QFontDatabase::systemFont(fallback);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace

// Each family is looked up once: what is installed does not change under a running program.
QFont terminalFont(double pointSize)
{
    static const QFont font =
        installedOr(QStringLiteral("Terminal"), QFontDatabase::FixedFont, pointSize);
    QFont sized = font;
    sized.setPointSizeF(pointSize);
    return sized;
}

QFont windowFont()
{
    QFont font = terminalFont(6);
    font.setBold(true);
    return font;
}

QFont sansSerifFont()
{
    static const QFont font =
        installedOr(QStringLiteral("MS Sans Serif"), QFontDatabase::GeneralFont, 8.25);
    return font;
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

namespace {

quint32 littleEndian32(const uchar* bytes)
{
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
           quint32(bytes[3]) << 24;
}

// A picture's plain pixels (name.rgb beside name.png): width and height as 32-bit
// little-endian numbers, then the rows, each pixel a 32-bit little-endian 0xAARRGGBB. Opaque
// pictures come as RGB32, the others as ARGB32. Null when the resource is not that.
//
// The image reads the pixels where they lie in the program, without a copy: a copy of the
// background is 113 fresh pages, each a page fault at start-up. QImage wants its rows
// aligned to 4 bytes; the .rgb files have a resource set of their own, where nothing of a
// length that is no multiple of 4 stands before them (app/CMakeLists.txt). Should they lie
// elsewhere, or the machine be big-endian, the pixels are copied instead.
QImage plainPicture(const QResource& resource)
{
    // Stored uncompressed, so the bytes are the program's own for its whole run.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() < 8)
        return {};
    const uchar* data = resource.data();
    const quint32 width = littleEndian32(data);
    const quint32 height = littleEndian32(data + 4);
    if (width == 0 || height == 0 || width > 4096 || height > 4096 ||
        quint64(resource.size()) != 8 + quint64(width) * height * 4)
        return {};
    const uchar* pixels = data + 8;
    const std::size_t count = std::size_t(width) * height;
    bool opaque = true;
    for (std::size_t i = 0; i < count && opaque; ++i)
        opaque = pixels[i * 4 + 3] == 0xff; // the alpha byte of a little-endian 0xAARRGGBB
    const QImage::Format format = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32;
    const qsizetype rowBytes = qsizetype(width) * 4;
    if (std::endian::native == std::endian::little &&
        reinterpret_cast<std::uintptr_t>(pixels) % alignof(QRgb) == 0)
        return QImage(pixels, int(width), int(height), rowBytes, format);
    QImage image(int(width), int(height), format);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = pixels + y * rowBytes;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (quint32 x = 0; x < width; ++x)
            line[x] = littleEndian32(row + x * 4);
    }
    return image;
}

} // namespace

QPixmap picture(const QString& name, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1.0) {
        QString plain = name;
        plain.replace(plain.lastIndexOf(u'.'), 4, QLatin1String(".rgb"));
        QImage image = plainPicture(QResource(plain));
        return image.isNull() ? QPixmap(name) : QPixmap::fromImage(std::move(image));
    }
    QString sharp = name;
    sharp.insert(sharp.lastIndexOf(u'.'), QLatin1String("@2x"));
    return QPixmap(sharp); // the reader takes the ratio of 2 from the name
}

QIcon windowIcon(qreal devicePixelRatio)
{
    // From the file, QIcon also takes the "@2x" drawing where the screens need it.
    if (devicePixelRatio > 1.0)
        return QIcon(QStringLiteral(":/icon.png"));
    return QIcon(picture(QStringLiteral(":/icon.png"), devicePixelRatio));
}

QCursor handPointer(qreal devicePixelRatio)
{
    return pixmapPointer(picture(QStringLiteral(":/hand.png"), devicePixelRatio), QPoint(16, 16));
}

} // namespace dk::looks
