#include "looks.h"

#include "pointer.h"

#include <QFontDatabase>
#include <QPixmap>
#include <QResource>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cstring>

#if DUNEKITE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace dk::looks {

FontConfigurationLoad::FontConfigurationLoad()
{
#if DUNEKITE_FONTCONFIG
    // The locale QCoreApplication sets as it is made: set first, so that fontconfig reads
    // the numbers in its files under the same locale it would have afterwards, and Qt
    // setting it again changes nothing under the thread.
    std::setlocale(LC_ALL, "");
    // Qt's font database asks fontconfig for the same configuration later; fontconfig
    // hands out the one this made.
    m_thread = std::thread([] { FcInit(); });
#endif
}

FontConfigurationLoad::~FontConfigurationLoad()
{
    wait();
}

void FontConfigurationLoad::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

namespace {

QFont installedOr(const QString& family, QFontDatabase::SystemFont fallback, double pointSize)
{
    QFont font =
        QFontDatabase::hasFamily(family) ? QFont(family) : QFontDatabase::systemFont(fallback);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace

// Each family is looked up once: asking the font database for a family that is not
// installed costs a search through the system's font configuration every time.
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
// pictures come as RGB32, the others as ARGB32. Null when the bytes are not that.
QImage plainPicture(const QByteArray& bytes)
{
    if (bytes.size() < 8)
        return {};
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 width = littleEndian32(data);
    const quint32 height = littleEndian32(data + 4);
    if (width == 0 || height == 0 || width > 4096 || height > 4096 ||
        quint64(bytes.size()) != 8 + quint64(width) * height * 4)
        return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    bool opaque = true;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = data + 8 + qsizetype(y) * width * 4;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The file's bytes are the pixels' own bytes where the machine is little-endian.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(line, row, std::size_t(width) * 4);
        } else {
            for (quint32 x = 0; x < width; ++x)
                line[x] = littleEndian32(row + x * 4);
        }
        opaque = opaque &&
                 std::all_of(line, line + width, [](QRgb pixel) { return qAlpha(pixel) == 0xff; });
    }
    if (opaque)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

} // namespace

QPixmap picture(const QString& name, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1.0) {
        QString plain = name;
        plain.replace(plain.lastIndexOf(u'.'), 4, QLatin1String(".rgb"));
        QImage image = plainPicture(QResource(plain).uncompressedData());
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
