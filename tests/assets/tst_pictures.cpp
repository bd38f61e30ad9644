#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <array>

namespace {

constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb lightBlue = qRgb(125, 169, 249);
constexpr QRgb purple = qRgb(92, 72, 131);
constexpr QRgb slate = qRgb(79, 82, 113);

struct PaintedLabel
{
    const char* text;
    QRgb colour;
    QRect box;
};

// The hotspots of the window are placed over these boxes.
const std::array<PaintedLabel, 7> paintedLabels = {{
    {"Load Palette (Sprite View Only)", lightBlue, QRect(QPoint(21, 163), QPoint(192, 172))},
    {"Sprite View", white, QRect(QPoint(9, 185), QPoint(110, 200))},
    {"BG Mapper", white, QRect(QPoint(10, 215), QPoint(106, 230))},
    {"Save Dir", lightBlue, QRect(QPoint(131, 217), QPoint(191, 227))},
    {"Tile Viewer", white, QRect(QPoint(9, 245), QPoint(108, 257))},
    {"Help", lightBlue, QRect(QPoint(11, 279), QPoint(40, 290))},
    {"About", lightBlue, QRect(QPoint(57, 279), QPoint(97, 290))},
}};

// Where the squares begin, across and down alike: widths alternate 31 and 32.
constexpr std::array<int, 13> squareEdges = {0,   31,  63,  94,  126, 157, 189,
                                             220, 252, 283, 315, 346, 378};

// Above the first label the picture is checkerboard only.
constexpr int upperPartHeight = 160;

// The pictures come in two drawings: 1 for ordinary screens, 2 for the "@2x" files that
// high-density screens get. A pixel of the first covers a 2 x 2 block of the second.
constexpr std::array<int, 2> scales = {1, 2};

QRect scaled(QRect box, int scale)
{
    return QRect(box.topLeft() * scale, box.size() * scale);
}

const char* scaleName(int scale)
{
    return scale == 1 ? "1x" : "2x";
}

QString assetPath(const char* name)
{
    return QStringLiteral(DUNEKITE_ASSETS_DIR "/") + QLatin1String(name);
}

// position is in pixels of the 1x picture.
int squareAt(int position)
{
    return int(std::upper_bound(squareEdges.begin(), squareEdges.end(), position) -
               squareEdges.begin()) -
           1;
}

bool isNear(QRgb pixel, QRgb reference, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(reference)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(reference)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(reference)) <= tolerance;
}

QRgb opaque(QRgb pixel)
{
    return pixel | 0xFF000000u;
}

// The extent of the pixels of exactly this colour within area.
QRect extentOf(const QImage& image, QRgb colour, QRect area)
{
    QRect extent;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (opaque(image.pixel(x, y)) == colour) {
                extent |= QRect(x, y, 1, 1);
            }
        }
    }
    return extent;
}

QSet<QRgb> coloursOf(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

// Each label at each scale, its box in that picture's pixels: x0..x1 of the 1x picture is
// 2 * x0 .. 2 * x1 + 1 of the 2x picture.
void addLabelRows()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRect>("box");
    for (const int scale : scales) {
        for (const PaintedLabel& label : paintedLabels) {
            QTest::addRow("%s %s", scaleName(scale), label.text)
                << scale << label.colour << scaled(label.box, scale);
        }
    }
}

void addScaleRows()
{
    QTest::addColumn<int>("scale");
    for (const int scale : scales) {
        QTest::newRow(scaleName(scale)) << scale;
    }
}

} // namespace

class tst_Pictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileFormat_data();
    void fileFormat();
    void plainPixelsAreThePngs_data();
    void plainPixelsAreThePngs();
    void squareColour_data();
    void squareColour();
    void upperPartIsCheckerboard_data();
    void upperPartIsCheckerboard();
    void labelFillsItsBox_data();
    void labelFillsItsBox();
    void labelCastsAShadow_data();
    void labelCastsAShadow();
    void labelColoursOnlyInLabels_data();
    void labelColoursOnlyInLabels();
    void sharpLabelsAreDrawnAnew_data();
    void sharpLabelsAreDrawnAnew();
    void sharpPicturesLoadWithRatioTwo();
    void iconFileHoldsTheIcon();
    void iconFileHoldsEverySize();
    void sharpIconIsTheIconTwiceAsLarge();
    void handStaysInItsCorner_data();
    void handStaysInItsCorner();
    void handIsWhiteWithBlackOutline_data();
    void handIsWhiteWithBlackOutline();
    void activePointIsOnTheHand_data();
    void activePointIsOnTheHand();
    void sharpHandIsTheHandTwiceAsLarge();

private:
    const QImage& background(int scale) const { return m_background[scale - 1]; }
    const QImage& hand(int scale) const { return m_hand[scale - 1]; }

    std::array<QImage, 2> m_background;
    QImage m_icon;
    std::array<QImage, 2> m_hand;
};

void tst_Pictures::initTestCase()
{
    for (auto [image, name] :
         {std::pair{&m_background[0], "background.png"},
          std::pair{&m_background[1], "background@2x.png"}, std::pair{&m_icon, "icon.png"},
          std::pair{&m_hand[0], "hand.png"}, std::pair{&m_hand[1], "hand@2x.png"}}) {
        QVERIFY2(image->load(assetPath(name)), name);
    }
}

// Byte 24 of a PNG file is the bit depth, byte 25 the colour type (2 RGB, 3 palette).
void tst_Pictures::fileFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("colourType");
    QTest::addColumn<int>("maxColours");
    QTest::newRow("background.png") << assetPath("background.png") << QSize(386, 299) << 2 << 0;
    QTest::newRow("background@2x.png")
        << assetPath("background@2x.png") << QSize(772, 598) << 2 << 0;
    QTest::newRow("icon.png") << assetPath("icon.png") << QSize(32, 32) << 3 << 256;
    QTest::newRow("hand.png") << assetPath("hand.png") << QSize(32, 32) << 3 << 16;
    QTest::newRow("hand@2x.png") << assetPath("hand@2x.png") << QSize(64, 64) << 3 << 16;
}

void tst_Pictures::fileFormat()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(int, colourType);
    QFETCH(int, maxColours);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray header = file.read(26);
    QCOMPARE(header.left(8), QByteArray("\x89PNG\r\n\x1a\n"));
    QCOMPARE(int(header[24]), 8);
    QCOMPARE(int(header[25]), colourType);
    const QImage image(path);
    QCOMPARE(image.size(), size);
    if (maxColours > 0) {
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QVERIFY2(image.colorCount() <= maxColours, qPrintable(QString::number(image.colorCount())));
    } else {
        QVERIFY(!image.hasAlphaChannel());
    }
}

// What the program shows at start on a screen of ratio 1 are the .rgb files kept beside the
// PNGs: the same pictures, pixel for pixel and alpha included, after a header of width and
// height (32-bit little-endian), each pixel a 32-bit little-endian 0xAARRGGBB.
void tst_Pictures::plainPixelsAreThePngs_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"background", "icon", "hand"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_Pictures::plainPixelsAreThePngs()
{
    QFETCH(QString, name);
    const QImage png =
        QImage(assetPath(qPrintable(name + ".png"))).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!png.isNull());
    QFile file(assetPath(qPrintable(name + ".rgb")));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray bytes = file.readAll();
    auto word = [&bytes](qsizetype at) {
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
               quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
    };
    QCOMPARE(bytes.size(), 8 + png.width() * png.height() * 4);
    QCOMPARE(word(0), quint32(png.width()));
    QCOMPARE(word(4), quint32(png.height()));
    int differing = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            differing += word(8 + (qsizetype(y) * png.width() + x) * 4) != png.pixel(x, y);
    QCOMPARE(differing, 0);
}

void tst_Pictures::squareColour_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<QRgb>("expected");
    for (const int scale : scales) {
        const char* name = scaleName(scale);
        QTest::addRow("%s top-left square", name) << scale << QPoint(15, 15) << purple;
        QTest::addRow("%s its right neighbour", name) << scale << QPoint(47, 15) << slate;
        QTest::addRow("%s the square below it", name) << scale << QPoint(15, 47) << slate;
        QTest::addRow("%s diagonally next", name) << scale << QPoint(47, 47) << purple;
        QTest::addRow("%s last column", name) << scale << QPoint(381, 15) << purple;
    }
}

// The texture may vary single pixels, but the squares keep their colour on average.
void tst_Pictures::squareColour()
{
    QFETCH(int, scale);
    QFETCH(QPoint, centre);
    QFETCH(QRgb, expected);
    const QImage& picture = background(scale);
    int red = 0;
    int green = 0;
    int blue = 0;
    const QRect patch(centre * scale - QPoint(4, 4), QSize(9, 9));
    for (int y = patch.top(); y <= patch.bottom(); ++y) {
        for (int x = patch.left(); x <= patch.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    }
    const int count = patch.width() * patch.height();
    const QRgb mean = qRgb(red / count, green / count, blue / count);
    QVERIFY2(isNear(mean, expected, 3), qPrintable(QColor(mean).name()));
}

void tst_Pictures::upperPartIsCheckerboard_data()
{
    addScaleRows();
}

// Every pixel of the upper part lies close to the colour of the square it falls in, so the
// edges sit exactly at the listed columns and rows (twice these in the 2x picture) and
// nothing else is painted there.
void tst_Pictures::upperPartIsCheckerboard()
{
    QFETCH(int, scale);
    const QImage& picture = background(scale);
    for (int y = 0; y < upperPartHeight * scale; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb expected =
                (squareAt(x / scale) + squareAt(y / scale)) % 2 == 0 ? purple : slate;
            const QRgb pixel = picture.pixel(x, y);
            if (!isNear(pixel, expected, 8)) {
                QFAIL(qPrintable(
                    QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(QColor(pixel).name())));
            }
        }
    }
}

void tst_Pictures::labelFillsItsBox_data()
{
    addLabelRows();
}

// The letters, without their shadow, touch all four sides of the box and stay inside it;
// the search looks a little beyond the box to see that nothing spills over.
void tst_Pictures::labelFillsItsBox()
{
    QFETCH(int, scale);
    QFETCH(QRgb, colour);
    QFETCH(QRect, box);
    const QImage& picture = background(scale);
    const QRect around = box.adjusted(-8, -8, 8, 8) & picture.rect();
    QCOMPARE(extentOf(picture, colour, around), box);
}

void tst_Pictures::labelCastsAShadow_data()
{
    addLabelRows();
}

// Down and to the right of each letter pixel there is either more letter or near-black shadow.
void tst_Pictures::labelCastsAShadow()
{
    QFETCH(int, scale);
    QFETCH(QRgb, colour);
    QFETCH(QRect, box);
    const QImage& picture = background(scale);
    int shadowPixels = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (opaque(picture.pixel(x, y)) != colour) {
                continue;
            }
            const QRgb below = opaque(picture.pixel(x + 1, y + 1));
            if (below != colour) {
                QVERIFY2(isNear(below, qRgb(10, 10, 10), 14),
                         qPrintable(QStringLiteral("(%1, %2)").arg(x + 1).arg(y + 1)));
                ++shadowPixels;
            }
        }
    }
    QVERIFY(shadowPixels > 0);
}

void tst_Pictures::labelColoursOnlyInLabels_data()
{
    addScaleRows();
}

// Neither the checkerboard nor the logo shows a label colour, so the boxes above can only be
// met by the letters themselves.
void tst_Pictures::labelColoursOnlyInLabels()
{
    QFETCH(int, scale);
    const QImage& picture = background(scale);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = opaque(picture.pixel(x, y));
            if (pixel != white && pixel != lightBlue) {
                continue;
            }
            const bool inOwnBox =
                std::any_of(paintedLabels.begin(), paintedLabels.end(), [&](const auto& label) {
                    return label.colour == pixel && scaled(label.box, scale).contains(x, y);
                });
            QVERIFY2(inOwnBox, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }
}

void tst_Pictures::sharpLabelsAreDrawnAnew_data()
{
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRect>("box");
    for (const PaintedLabel& label : paintedLabels) {
        QTest::newRow(label.text) << label.colour << scaled(label.box, 2);
    }
}

// The 2x letters have edges finer than a pixel of the 1x picture: many 2 x 2 blocks hold
// letter and background both, which the 1x picture merely enlarged would never show.
void tst_Pictures::sharpLabelsAreDrawnAnew()
{
    QFETCH(QRgb, colour);
    QFETCH(QRect, box);
    int mixedBlocks = 0;
    for (int y = box.top(); y < box.bottom(); y += 2) {
        for (int x = box.left(); x < box.right(); x += 2) {
            int letterPixels = 0;
            for (const QPoint step : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                letterPixels += opaque(background(2).pixel(QPoint(x, y) + step)) == colour;
            }
            mixedBlocks += letterPixels > 0 && letterPixels < 4;
        }
    }
    QVERIFY2(mixedBlocks >= 4, qPrintable(QString::number(mixedBlocks)));
}

// Qt's image reader takes the device pixel ratio from the "@2x" in the name; the program
// relies on it to draw these pictures at their layout size.
void tst_Pictures::sharpPicturesLoadWithRatioTwo()
{
    for (const char* name : {"background@2x.png", "hand@2x.png", "icon@2x.png"}) {
        const QImage picture(assetPath(name));
        QVERIFY2(!picture.isNull(), name);
        QCOMPARE(picture.devicePixelRatio(), 2.0);
    }
    QCOMPARE(background(2).deviceIndependentSize(), QSizeF(background(1).size()));
}

// Windows takes the program icon from the .ico file: same picture as icon.png, holes and all.
void tst_Pictures::iconFileHoldsTheIcon()
{
    QFile file(assetPath("icon.ico"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray header = file.read(10);
    // An icon file of five pictures, the first 32 x 32.
    QCOMPARE(header.left(6), QByteArray("\0\0\1\0\5\0", 6));
    QCOMPARE(int(header[6]), 32);
    QCOMPARE(int(header[7]), 32);
    file.close();

    const QImage fromIco(assetPath("icon.ico"), "ICO");
    QCOMPARE(fromIco.size(), QSize(32, 32));
    int transparent = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb expected = m_icon.pixel(x, y);
            const QRgb actual = fromIco.pixel(x, y);
            if (qAlpha(expected) == 0) {
                QCOMPARE(qAlpha(actual), 0);
                ++transparent;
            } else {
                QCOMPARE(actual, expected);
            }
        }
    }
    QVERIFY2(transparent > 0, "the tile's rounded corners are see-through");
}

// Explorer and the taskbar take the size they show from the file; each is the icon drawn
// at that size, with see-through corners and an opaque middle.
void tst_Pictures::iconFileHoldsEverySize()
{
    QImageReader reader(assetPath("icon.ico"), "ICO");
    QCOMPARE(reader.imageCount(), 5);
    QList<int> sides;
    for (int index = 0; index < reader.imageCount(); ++index) {
        QVERIFY(reader.jumpToImage(index));
        const QImage picture = reader.read();
        QVERIFY2(!picture.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(picture.width(), picture.height());
        // The smooth sizes may blend a trace of the frame into the corner pixel.
        QVERIFY2(qAlpha(picture.pixel(0, 0)) < 32, qPrintable(QString::number(index)));
        QCOMPARE(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 255);
        sides.append(picture.width());
        if (picture.width() == 48) {
            QImage menuIcon;
            QVERIFY(menuIcon.load(assetPath("icon-48.png")));
            // Qt's reader alters the colour of partly see-through pixels (ImageMagick reads
            // them as written), so only their alpha is compared.
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 48; ++x) {
                    const QRgb expected = menuIcon.pixel(x, y);
                    const QRgb actual = picture.pixel(x, y);
                    QCOMPARE(qAlpha(actual), qAlpha(expected));
                    if (qAlpha(expected) == 255)
                        QCOMPARE(actual, expected);
                }
            }
        }
    }
    QCOMPARE(sides, QList<int>({32, 16, 24, 48, 256}));
}

// The 2x icon is drawn anew, not enlarged: the same tile with its corners cut, smooth.
void tst_Pictures::sharpIconIsTheIconTwiceAsLarge()
{
    const QImage sharp(assetPath("icon@2x.png"));
    QCOMPARE(sharp.size(), QSize(64, 64));
    for (const QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(63, 63)}) {
        QCOMPARE(qAlpha(sharp.pixel(corner)), 0);
        QCOMPARE(qAlpha(m_icon.pixel(corner.x() / 2, corner.y() / 2)), 0);
    }
    // Away from the edges, each pixel of the icon is close to the mean of its 2 x 2 block.
    int far = 0;
    for (int y = 4; y < 28; ++y) {
        for (int x = 4; x < 28; ++x) {
            int red = 0, green = 0, blue = 0;
            for (const QPoint step : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                const QRgb pixel = sharp.pixel(QPoint(x, y) * 2 + step);
                QCOMPARE(qAlpha(pixel), 255);
                red += qRed(pixel);
                green += qGreen(pixel);
                blue += qBlue(pixel);
            }
            if (!isNear(qRgb(red / 4, green / 4, blue / 4), m_icon.pixel(x, y), 48)) {
                ++far;
            }
        }
    }
    // The small icon's palette and the kite's thin lines leave a pixel or two apart.
    QVERIFY2(far <= 5, qPrintable(QString::number(far)));
}

void tst_Pictures::handStaysInItsCorner_data()
{
    addScaleRows();
}

void tst_Pictures::handStaysInItsCorner()
{
    QFETCH(int, scale);
    const QImage& pointer = hand(scale);
    const QRect drawn = scaled(QRect(QPoint(12, 10), QPoint(28, 31)), scale);
    for (int y = 0; y < pointer.height(); ++y) {
        for (int x = 0; x < pointer.width(); ++x) {
            if (qAlpha(pointer.pixel(x, y)) != 0) {
                QVERIFY2(drawn.contains(x, y),
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
    }
}

void tst_Pictures::handIsWhiteWithBlackOutline_data()
{
    addScaleRows();
}

// White inside, black around: no white pixel touches the see-through background.
void tst_Pictures::handIsWhiteWithBlackOutline()
{
    QFETCH(int, scale);
    const QImage& pointer = hand(scale);
    const QSet<QRgb> colours = coloursOf(pointer);
    QVERIFY(colours.contains(white));
    QVERIFY(colours.contains(qRgb(0, 0, 0)));
    for (int y = 0; y < pointer.height(); ++y) {
        for (int x = 0; x < pointer.width(); ++x) {
            if (pointer.pixel(x, y) != white) {
                continue;
            }
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint next = QPoint(x, y) + step;
                QVERIFY2(qAlpha(pointer.pixel(next)) == 255,
                         qPrintable(QStringLiteral("(%1, %2)").arg(next.x()).arg(next.y())));
            }
        }
    }
}

void tst_Pictures::activePointIsOnTheHand_data()
{
    addScaleRows();
}

// The pointer is used with its hot spot at the centre, which must lie on the index finger,
// with the fingertip straight above it.
void tst_Pictures::activePointIsOnTheHand()
{
    QFETCH(int, scale);
    const QImage& pointer = hand(scale);
    const int centre = 16 * scale;
    QCOMPARE(qAlpha(pointer.pixel(centre, centre)), 255);
    int tip = centre;
    while (tip > 0 && qAlpha(pointer.pixel(centre, tip - 1)) == 255) {
        --tip;
    }
    QVERIFY2(tip >= 10 * scale && tip <= 12 * scale, qPrintable(QString::number(tip)));
}

// Pixel art keeps its shape only when every pixel becomes a whole block: no smoothing, no
// pixel of the 2x hand differs from the one it comes from.
void tst_Pictures::sharpHandIsTheHandTwiceAsLarge()
{
    QCOMPARE(hand(2).size(), hand(1).size() * 2);
    for (int y = 0; y < hand(2).height(); ++y) {
        for (int x = 0; x < hand(2).width(); ++x) {
            QVERIFY2(hand(2).pixel(x, y) == hand(1).pixel(x / 2, y / 2),
                     qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }
}

QTEST_GUILESS_MAIN(tst_Pictures)
#include "tst_pictures.moc"
