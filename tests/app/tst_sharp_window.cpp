// The window on a high-density screen: run with QT_SCALE_FACTOR at 1.5 and at 2.
#include "app/layout.h"
#include "app/main_window.h"
#include "tests/support/recording_host.h"
#include "tests/support/window_test.h"

#include <QtTest>

#include <array>
#include <cmath>

using dk::MainWindow;
using dk::test::RecordingHost;

namespace {

struct LabelUnderHotspot
{
    const char* hotspot;
    QRgb colour;
    QRect box; // the painted letters, in layout pixels, both ends included
};

constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb lightBlue = qRgb(125, 169, 249);

const std::array<LabelUnderHotspot, 6> labels = {{
    {"sv", white, QRect(QPoint(9, 185), QPoint(110, 200))},
    {"bg", white, QRect(QPoint(10, 215), QPoint(106, 230))},
    {"save", lightBlue, QRect(QPoint(131, 217), QPoint(191, 227))},
    {"tv", white, QRect(QPoint(9, 245), QPoint(108, 257))},
    {"help", lightBlue, QRect(QPoint(11, 279), QPoint(40, 290))},
    {"about", lightBlue, QRect(QPoint(57, 279), QPoint(97, 290))},
}};

bool isNear(QRgb pixel, QRgb reference, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(reference)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(reference)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(reference)) <= tolerance;
}

// The screen pixels of a layout rectangle: those whose centres it covers.
QRect onScreen(QRectF layoutRect, qreal ratio)
{
    const QRectF scaled(layoutRect.topLeft() * ratio, layoutRect.size() * ratio);
    return QRect(QPoint(int(std::ceil(scaled.left() - 0.5)), int(std::ceil(scaled.top() - 0.5))),
                 QPoint(int(std::ceil(scaled.right() - 0.5)) - 1,
                        int(std::ceil(scaled.bottom() - 0.5)) - 1));
}

// Where a label's colour shows, or nearly shows, within area of the shown window.
QRect extentNear(const QImage& shown, QRgb colour, QRect area, int tolerance)
{
    QRect extent;
    area &= shown.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isNear(shown.pixel(x, y), colour, tolerance))
                extent |= QRect(x, y, 1, 1);
        }
    }
    return extent;
}

} // namespace

class TestSharpWindow : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void screenIsDense();
    void labelsShowUnderTheirHotspots_data();
    void labelsShowUnderTheirHotspots();
    void wholeRatioShowsTheSharpPicturePixelForPixel();
    void handPointerIsTheSharpDrawing();
    void windowIconHasTheSharpDrawing();

private:
    QImage shownWindow();

    qreal m_ratio = 1;
    RecordingHost m_host;
};

void TestSharpWindow::initTestCase()
{
    m_ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
}

void TestSharpWindow::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    QVERIFY(m_dir->write("dunekite.ini", "/tmp\n"));
    m_host.reset();
    loadWindow(m_host);
    QVERIFY(exposeWindow());
}

void TestSharpWindow::cleanup()
{
    closeWindowAndDirectory();
}

QImage TestSharpWindow::shownWindow()
{
    QImage shown = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1); // pixel positions below are screen pixels
    return shown;
}

void TestSharpWindow::screenIsDense()
{
    QVERIFY2(m_ratio > 1, "run with QT_SCALE_FACTOR above 1");
    QCOMPARE(m_window->devicePixelRatioF(), m_ratio);
    QCOMPARE(m_window->size(), dk::layout::kWindowClient.pixels().size());
}

void TestSharpWindow::labelsShowUnderTheirHotspots_data()
{
    QTest::addColumn<QString>("hotspot");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRect>("box");
    for (const LabelUnderHotspot& label : labels)
        QTest::newRow(label.hotspot) << label.hotspot << label.colour << label.box;
}

// The letters land where the layout box puts them at this ratio, to a screen pixel, and
// inside the hotspot that takes the clicks for them.
void TestSharpWindow::labelsShowUnderTheirHotspots()
{
    QFETCH(QString, hotspot);
    QFETCH(QRgb, colour);
    QFETCH(QRect, box);
    const QImage shown = shownWindow();
    const QRect expected = onScreen(QRectF(box), m_ratio);
    const QRect found = extentNear(shown, colour, expected.adjusted(-8, -8, 8, 8), 24);
    QVERIFY2(!found.isEmpty(), "the label is not shown");
    const auto off = [](int a, int b) { return std::abs(a - b); };
    QVERIFY2(off(found.left(), expected.left()) <= 1 && off(found.top(), expected.top()) <= 1 &&
                 off(found.right(), expected.right()) <= 1 &&
                 off(found.bottom(), expected.bottom()) <= 1,
             qPrintable(QStringLiteral("found (%1, %2)-(%3, %4), expected (%5, %6)-(%7, %8)")
                            .arg(found.left())
                            .arg(found.top())
                            .arg(found.right())
                            .arg(found.bottom())
                            .arg(expected.left())
                            .arg(expected.top())
                            .arg(expected.right())
                            .arg(expected.bottom())));
    const QWidget* region = m_window->findChild<QWidget*>(hotspot);
    QVERIFY(region);
    QVERIFY(onScreen(QRectF(region->geometry()), m_ratio).contains(found));
}

// At a whole ratio the sharp drawing is shown one to one: no pixel of the letters, the
// shadow or the logo differs from the file.
void TestSharpWindow::wholeRatioShowsTheSharpPicturePixelForPixel()
{
    if (m_ratio != std::floor(m_ratio))
        QSKIP("the ratio is no whole number");
    const QImage sharp =
        QImage(QStringLiteral(":/background@2x.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(m_ratio, 2.0);
    const QImage shown = shownWindow();
    // Below the controls: the hotspot labels and most of the logo, which no control covers.
    const QRect uncovered(QPoint(0, 2 * 204), QPoint(shown.width() - 1, shown.height() - 1));
    for (int y = uncovered.top(); y <= uncovered.bottom(); ++y) {
        for (int x = uncovered.left(); x <= uncovered.right(); ++x) {
            if (shown.pixel(x, y) != sharp.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }
}

void TestSharpWindow::handPointerIsTheSharpDrawing()
{
    const QCursor pointer = m_window->findChild<QWidget*>(QStringLiteral("sv"))->cursor();
    QCOMPARE(pointer.shape(), Qt::BitmapCursor);
    QCOMPARE(pointer.pixmap().size(), QSize(64, 64));
    QCOMPARE(pointer.pixmap().devicePixelRatio(), 2.0);
    // This platform scales pointers itself and counts the hot spot in layout pixels.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QCOMPARE(pointer.hotSpot(), QPoint(16, 16));
}

void TestSharpWindow::windowIconHasTheSharpDrawing()
{
    const QPixmap icon = m_window->windowIcon().pixmap(QSize(32, 32), 2.0);
    QCOMPARE(icon.size(), QSize(64, 64));
    const QImage drawn =
        QImage(QStringLiteral(":/icon@2x.png")).convertToFormat(icon.toImage().format());
    QCOMPARE(icon.toImage().pixel(32, 32), drawn.pixel(32, 32));
}

QTEST_MAIN(TestSharpWindow)
#include "tst_sharp_window.moc"
