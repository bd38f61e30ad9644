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

QString assetPath(const char* name)
{
    return QStringLiteral(DUNEKITE_ASSETS_DIR "/") + QLatin1String(name);
}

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

void addLabelRows()
{
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRect>("box");
    for (const PaintedLabel& label : paintedLabels) {
        QTest::newRow(label.text) << label.colour << label.box;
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
    void squareColour_data();
    void squareColour();
    void upperPartIsCheckerboard();
    void labelFillsItsBox_data();
    void labelFillsItsBox();
    void labelCastsAShadow_data();
    void labelCastsAShadow();
    void labelColoursOnlyInLabels();
    void iconFileHoldsTheIcon();
    void iconFileHoldsEverySize();
    void handStaysInItsCorner();
    void handIsWhiteWithBlackOutline();
    void activePointIsOnTheHand();

private:
    QImage m_background;
    QImage m_icon;
    QImage m_hand;
};

void tst_Pictures::initTestCase()
{
    for (auto [image, name] : {std::pair{&m_background, "background.png"},
                               std::pair{&m_icon, "icon.png"}, std::pair{&m_hand, "hand.png"}}) {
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
    QTest::newRow("icon.png") << assetPath("icon.png") << QSize(32, 32) << 3 << 256;
    QTest::newRow("hand.png") << assetPath("hand.png") << QSize(32, 32) << 3 << 16;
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

void tst_Pictures::squareColour_data()
{
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("top-left square") << QPoint(15, 15) << purple;
    QTest::newRow("its right neighbour") << QPoint(47, 15) << slate;
    QTest::newRow("the square below it") << QPoint(15, 47) << slate;
    QTest::newRow("diagonally next") << QPoint(47, 47) << purple;
    QTest::newRow("last column") << QPoint(381, 15) << purple;
}

// The texture may vary single pixels, but the squares keep their colour on average.
void tst_Pictures::squareColour()
{
    QFETCH(QPoint, centre);
    QFETCH(QRgb, expected);
    int red = 0;
    int green = 0;
    int blue = 0;
    const QRect patch(centre - QPoint(4, 4), QSize(9, 9));
    for (int y = patch.top(); y <= patch.bottom(); ++y) {
        for (int x = patch.left(); x <= patch.right(); ++x) {
            const QRgb pixel = m_background.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    }
    const int count = patch.width() * patch.height();
    const QRgb mean = qRgb(red / count, green / count, blue / count);
    QVERIFY2(isNear(mean, expected, 3), qPrintable(QColor(mean).name()));
}

// Every pixel of the upper part lies close to the colour of the square it falls in, so the
// edges sit exactly at the listed columns and rows and nothing else is painted there.
void tst_Pictures::upperPartIsCheckerboard()
{
    for (int y = 0; y < upperPartHeight; ++y) {
        for (int x = 0; x < m_background.width(); ++x) {
            const QRgb expected = (squareAt(x) + squareAt(y)) % 2 == 0 ? purple : slate;
            const QRgb pixel = m_background.pixel(x, y);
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
    QFETCH(QRgb, colour);
    QFETCH(QRect, box);
    const QRect around = box.adjusted(-8, -8, 8, 8) & m_background.rect();
    QCOMPARE(extentOf(m_background, colour, around), box);
}

void tst_Pictures::labelCastsAShadow_data()
{
    addLabelRows();
}

// Down and to the right of each letter pixel there is either more letter or near-black shadow.
void tst_Pictures::labelCastsAShadow()
{
    QFETCH(QRgb, colour);
    QFETCH(QRect, box);
    int shadowPixels = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (opaque(m_background.pixel(x, y)) != colour) {
                continue;
            }
            const QRgb below = opaque(m_background.pixel(x + 1, y + 1));
            if (below != colour) {
                QVERIFY2(isNear(below, qRgb(10, 10, 10), 14),
                         qPrintable(QStringLiteral("(%1, %2)").arg(x + 1).arg(y + 1)));
                ++shadowPixels;
            }
        }
    }
    QVERIFY(shadowPixels > 0);
}

// Neither the checkerboard nor the logo shows a label colour, so the boxes above can only be
// met by the letters themselves.
void tst_Pictures::labelColoursOnlyInLabels()
{
    for (int y = 0; y < m_background.height(); ++y) {
        for (int x = 0; x < m_background.width(); ++x) {
            const QRgb pixel = opaque(m_background.pixel(x, y));
            if (pixel != white && pixel != lightBlue) {
                continue;
            }
            const bool inOwnBox =
                std::any_of(paintedLabels.begin(), paintedLabels.end(), [&](const auto& label) {
                    return label.colour == pixel && label.box.contains(x, y);
                });
            QVERIFY2(inOwnBox, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }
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

void tst_Pictures::handStaysInItsCorner()
{
    const QRect drawn(QPoint(12, 10), QPoint(28, 31));
    for (int y = 0; y < m_hand.height(); ++y) {
        for (int x = 0; x < m_hand.width(); ++x) {
            if (qAlpha(m_hand.pixel(x, y)) != 0) {
                QVERIFY2(drawn.contains(x, y),
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
    }
}

// White inside, black around: no white pixel touches the see-through background.
void tst_Pictures::handIsWhiteWithBlackOutline()
{
    const QSet<QRgb> colours = coloursOf(m_hand);
    QVERIFY(colours.contains(white));
    QVERIFY(colours.contains(qRgb(0, 0, 0)));
    for (int y = 0; y < m_hand.height(); ++y) {
        for (int x = 0; x < m_hand.width(); ++x) {
            if (m_hand.pixel(x, y) != white) {
                continue;
            }
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint next = QPoint(x, y) + step;
                QVERIFY2(qAlpha(m_hand.pixel(next)) == 255,
                         qPrintable(QStringLiteral("(%1, %2)").arg(next.x()).arg(next.y())));
            }
        }
    }
}

// The pointer is used with its hot spot at the centre, which must lie on the index finger,
// with the fingertip straight above it.
void tst_Pictures::activePointIsOnTheHand()
{
    QCOMPARE(qAlpha(m_hand.pixel(16, 16)), 255);
    int tip = 16;
    while (tip > 0 && qAlpha(m_hand.pixel(16, tip - 1)) == 255) {
        --tip;
    }
    QVERIFY2(tip >= 10 && tip <= 12, qPrintable(QString::number(tip)));
}

QTEST_GUILESS_MAIN(tst_Pictures)
#include "tst_pictures.moc"
