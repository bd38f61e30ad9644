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
                         save(sharpBackground, directory, "background@2x.png") &&
                         save(icon, directory, "icon.png") && saveIco(icon, directory) &&
                         save(art::drawLargeIcon(64), directory, "icon@2x.png") &&
                         save(art::drawHandPointer(1), directory, "hand.png") &&
                         save(art::drawHandPointer(2), directory, "hand@2x.png") &&
                         save(art::drawLargeIcon(48), directory, "icon-48.png") &&
                         save(art::drawLargeIcon(128), directory, "icon-128.png");
    return written ? 0 : 1;
}
