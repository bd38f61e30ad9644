#include "app/layout.h"
#include "controls/window_height.h"

#include <QtTest>

namespace layout = dk::layout;

// The window height setting, with the frame the platform would report given as a figure:
// the offscreen platform reports none.
class TestWindowHeight : public QObject
{
    Q_OBJECT

private slots:
    void clientHeightForTheFrame_data();
    void clientHeightForTheFrame();
    void anUnframedWindowKeepsItsLaidOutClient();
};

void TestWindowHeight::clientHeightForTheFrame_data()
{
    const int whole = layout::pixels(layout::kWindowHeightTwips);
    const int laidOut = layout::kWindowClient.pixels().height();
    QTest::addColumn<int>("frameExtra");
    QTest::addColumn<int>("clientHeight");
    QTest::newRow("no frame reported") << 0 << laidOut;
    QTest::newRow("a frame thinner than the design's") << 10 << whole - 10;
    QTest::newRow("the design's own frame") << whole - laidOut << laidOut;
    // A tall title bar must not cut off the bottom row of hotspots.
    QTest::newRow("a frame taller than the design's") << whole - laidOut + 16 << laidOut;
}

void TestWindowHeight::clientHeightForTheFrame()
{
    QFETCH(int, frameExtra);
    QFETCH(int, clientHeight);
    const QRect client = layout::kWindowClient.pixels();
    QWidget window;
    window.setGeometry(client);
    dk::applyWindowHeight(window, layout::pixels(layout::kWindowHeightTwips), client.height(),
                          frameExtra);
    QCOMPARE(window.height(), clientHeight);
    QCOMPARE(window.minimumHeight(), window.maximumHeight());
    QCOMPARE(window.width(), client.width());
}

void TestWindowHeight::anUnframedWindowKeepsItsLaidOutClient()
{
    const QRect client = layout::kWindowClient.pixels();
    QWidget window;
    window.setGeometry(client.adjusted(0, 0, 0, 40));
    QCOMPARE(dk::reportedFrameExtra(window), 0);
    dk::applyWindowHeight(window, layout::pixels(layout::kWindowHeightTwips), client.height(),
                          dk::reportedFrameExtra(window));
    QCOMPARE(window.height(), client.height());
}

QTEST_MAIN(TestWindowHeight)
#include "tst_window_height.moc"
