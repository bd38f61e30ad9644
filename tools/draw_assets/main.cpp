// Draws the program's pictures: the window background, the program icon (PNG and a Windows
// .ico of five sizes, and larger PNGs for desktop menus) and the hand pointer, each also at
// twice the size under Qt's "@2x" name for high-density screens. The output is the same byte
// for byte on every run, so the committed files can be checked against a fresh run.
#include "background.h"
#include "hand_pointer.h"
#include "icon_file.h"
#include "logo.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

bool save(const QImage& image, const QDir& directory, const char* name)
{
    const QString path = directory.filePath(QString::fromLatin1(name));
    if (!image.save(path, "PNG", 9)) {
        std::fprintf(stderr, "draw_assets: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A picture as the program reads it at start: width and height as 32-bit little-endian
// numbers, then the rows, each pixel a 32-bit little-endian 0xAARRGGBB.
bool saveRaw(const QImage& image, const QDir& directory, const char* name)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes;
    auto append = [&bytes](quint32 value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((value >> shift) & 0xff));
    };
    append(quint32(pixels.width()));
    append(quint32(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            append(pixels.pixel(x, y));
    QFile file(directory.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "draw_assets: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

// The 256-colour 32-pixel icon comes first, where readers that take one picture look; the
// other sizes are for Explorer's small, large and extra large views and the taskbar.
bool saveIco(const QImage& icon, const QDir& directory)
{
    const QList<QImage> pictures = {icon, art::drawLargeIcon(16), art::drawLargeIcon(24),
                                    art::drawLargeIcon(48), art::drawLargeIcon(256)};
    QFile file(directory.filePath(QStringLiteral("icon.ico")));
    if (!file.open(QIODevice::WriteOnly) || file.write(art::icoFile(pictures)) < 0) {
        std::fprintf(stderr, "draw_assets: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_assets <output directory>\n");
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    if (!directory.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "draw_assets: cannot create %s\n", argv[1]);
        return 1;
    }
    QString error;
    const QImage background = art::drawBackground(1, &error);
    const QImage sharpBackground = art::drawBackground(2, &error);
    if (background.isNull() || sharpBackground.isNull()) {
        std::fprintf(stderr, "draw_assets: %s\n", qPrintable(error));
        return 1;
    }
    const QImage icon = art::drawIcon();
    const bool written = save(background, directory, "background.png") &&
                         saveRaw(background, directory, "background.rgb") &&
                         save(sharpBackground, directory, "background@2x.png") &&
                         save(icon, directory, "icon.png") &&
                         saveRaw(icon, directory, "icon.rgb") && saveIco(icon, directory) &&
                         save(art::drawLargeIcon(64), directory, "icon@2x.png") &&
                         save(art::drawHandPointer(1), directory, "hand.png") &&
                         saveRaw(art::drawHandPointer(1), directory, "hand.rgb") &&
                         save(art::drawHandPointer(2), directory, "hand@2x.png") &&
                         save(art::drawLargeIcon(48), directory, "icon-48.png") &&
                         save(art::drawLargeIcon(128), directory, "icon-128.png");
    return written ? 0 : 1;
}
