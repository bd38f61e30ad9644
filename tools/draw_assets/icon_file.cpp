/*
 * Builds an icon file in memory: every image is first encoded on its own, then a directory giving
 * each entry's size and offset is written, followed by the entries in the same order. An entry is
 * either a PNG or a headerless-file bitmap made of header, optional palette, colour rows and mask
 * rows. The sizes in the headers and the bytes written later both follow from the same row stride,
 * so a change to one must be matched in the other.
 */
#include "icon_file.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>

namespace art {

namespace {

constexpr int kPngSide = 256;

// Rows of a bitmap are padded to whole 32-bit words.
int strideOf(int bitsPerRow)
{
    // A 48-pixel mask row gives (48 + 31) / 32 = 2 words, so 8 bytes; a 24-pixel one takes 4.
    return (bitsPerRow + 31) / 32 * 4;
}

bool isIndexed(const QImage& image)
{
    return image.format() == QImage::Format_Indexed8;
}

// BITMAPINFOHEADER; the height counts the colour rows and the mask rows together.
void writeBitmapHeader(QDataStream& out, const QImage& image, int bitsPerPixel)
{
    // For 16 x 16 at 32 bits this is 64 * 16 = 1024 bytes of colour, and the mask adds 4 * 16 =
    // 64.
    const int pixelBytes = strideOf(image.width() * bitsPerPixel) * image.height();
    const int maskBytes = strideOf(image.width()) * image.height();
    const quint32 paletteSize = bitsPerPixel == 8 ? 256 : 0;
    out << quint32(40) << qint32(image.width()) << qint32(image.height() * 2);
    out << quint16(1) << quint16(bitsPerPixel) << quint32(0) << quint32(pixelBytes + maskBytes);
    out << qint32(0) << qint32(0) << paletteSize << quint32(0);
}

void writePalette(QDataStream& out, const QImage& image)
{
    // All 256 entries are written even for a shorter colour table, because the header announces
    // 256 and the pixels start right after them. The fourth byte is 0, so an indexed image's
    // transparency survives only in the mask.
    for (int index = 0; index < 256; ++index) {
        const QRgb colour = index < image.colorCount() ? image.color(index) : 0;
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
    }
}

// Bitmaps are stored bottom row first.
void writeIndexedPixels(QDataStream& out, const QImage& image)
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

void writeColourPixels(QDataStream& out, const QImage& image)
{
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel))
                << quint8(qAlpha(pixel));
        }
    }
}

// A set bit means see-through, leftmost pixel in the highest bit: x = 10 sets 0x20 in byte 1. Only
// alpha 0 counts, so partly transparent pixels stay unmasked.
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
        // Raw writing matters here: streaming a QByteArray with << would put its length in front.
        out.writeRawData(row.constData(), int(row.size()));
    }
}

QByteArray bitmapEntry(const QImage& image)
{
    QByteArray entry;
    QDataStream out(&entry, QIODevice::WriteOnly);
    // QDataStream is big-endian unless told otherwise, while bitmap fields are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    if (isIndexed(image)) {
        writeBitmapHeader(out, image, 8);
        writePalette(out, image);
        writeIndexedPixels(out, image);
    } else {
        const QImage colour = image.convertToFormat(QImage::Format_ARGB32);
        writeBitmapHeader(out, colour, 32);
        writeColourPixels(out, colour);
    }
    writeMask(out, image);
    return entry;
}

QByteArray pngEntry(const QImage& image)
{
    QByteArray entry;
    QBuffer buffer(&entry);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG", 9);
    return entry;
}

QByteArray entryOf(const QImage& image)
{
    return image.width() == kPngSide ? pngEntry(image) : bitmapEntry(image);
}

} // namespace

QByteArray icoFile(const QList<QImage>& images)
{
    // Entries are encoded before the directory because it needs their sizes.
    QList<QByteArray> entries;
    for (const QImage& image : images) {
        entries.append(entryOf(image));
    }
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size()); // reserved, icon type, count
    // The first entry follows the 6-byte header and 16 bytes per directory record: with five
    // images, at 86.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype index = 0; index < images.size(); ++index) {
        const QImage& image = images[index];
        const quint8 side = quint8(image.width() & 0xFF); // 0 stands for 256
        const quint16 bits = isIndexed(image) ? 8 : 32;
        // The colour count 0 stands for 256 colours or more.
        out << side << side << quint8(0) << quint8(0) << quint16(1) << bits;
        out << quint32(entries[index].size()) << offset;
        offset += quint32(entries[index].size());
    }
    for (const QByteArray& entry : entries) {
        out.writeRawData(entry.constData(), int(entry.size()));
    }
    return file;
}

} // namespace art
