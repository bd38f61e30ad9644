#include "icon_file.h"

#include <QDataStream>
#include <QIODevice>

namespace art {

namespace {

// Rows of a bitmap are padded to whole 32-bit words.
int strideOf(int bitsPerRow)
{
    return (bitsPerRow + 31) / 32 * 4;
}

void writeHeaders(QDataStream& out, const QImage& image, quint32 entrySize)
{
    const quint8 side = quint8(image.width() & 0xFF); // 0 stands for 256
    out << quint16(0) << quint16(1) << quint16(1);    // reserved, icon type, one picture
    out << side << quint8(image.height() & 0xFF) << quint8(0) << quint8(0);
    out << quint16(1) << quint16(8) << entrySize << quint32(6 + 16);
    // BITMAPINFOHEADER; the height counts the colour rows and the mask rows together.
    const int pixelBytes = strideOf(image.width() * 8) * image.height();
    const int maskBytes = strideOf(image.width()) * image.height();
    out << quint32(40) << qint32(image.width()) << qint32(image.height() * 2);
    out << quint16(1) << quint16(8) << quint32(0) << quint32(pixelBytes + maskBytes);
    out << qint32(0) << qint32(0) << quint32(256) << quint32(0);
}

void writePalette(QDataStream& out, const QImage& image)
{
    for (int index = 0; index < 256; ++index) {
        const QRgb colour = index < image.colorCount() ? image.color(index) : 0;
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
    }
}

// Bitmaps are stored bottom row first.
void writePixels(QDataStream& out, const QImage& image)
{
    const int padding = strideOf(image.width() * 8) - image.width();
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            out << quint8(image.pixelIndex(x, y));
        }
        for (int pad = 0; pad < padding; ++pad) {
            out << quint8(0);
        }
    }
}

void writeMask(QDataStream& out, const QImage& image)
{
    const int stride = strideOf(image.width());
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 0) {
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.writeRawData(row.constData(), int(row.size()));
    }
}

} // namespace

QByteArray icoFile(const QImage& image)
{
    const quint32 entrySize = 40 + 256 * 4 + strideOf(image.width() * 8) * image.height() +
                              strideOf(image.width()) * image.height();
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    writeHeaders(out, image, entrySize);
    writePalette(out, image);
    writePixels(out, image);
    writeMask(out, image);
    return file;
}

} // namespace art
