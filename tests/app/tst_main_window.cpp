#include "app/main_window.h"
#include "tests/support/recording_host.h"
#include "tests/support/window_test.h"

#include "app/layout.h"
#include "app/looks.h"
#include "controls/entry_box.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QImage>
#include <QResource>
#include <QtTest>

#include <algorithm>

using dk::EntryBox;
using dk::MainWindow;
using dk::test::RecordingHost;

class TestMainWindow : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlRectangles_data();
    void controlRectangles();
    void windowFrameAndPlace();
    void initialStates();
    void pointerShapes_data();
    void pointerShapes();
    void fontsAndColours();
    void tabOrderSkipsADisabledSlotListAndEveryHotspot();
    void pictureIsDrawnUnscaledFromTheCorner();
    void plainPixelsAreShownWhereTheyLie();
    void pictureShowsWhereNoControlCovers();
    void hotspotsClickOnPressAndReleaseInside();
    void clicksOutsideTheHotspotsDoNothing();
    void check1TicksOnEveryPixelOfItsSquareOnly_data();
    void check1TicksOnEveryPixelOfItsSquareOnly();

private:
    // Searches the whole child tree by object name. The result is null when no child has both that
    // name and type T, so a wrong type looks the same as a missing control.
    template <typename T = QWidget> T* control(const char* name)
    {
        return m_window->findChild<T*>(QString::fromLatin1(name));
    }
    QStringList tabCycle();

    RecordingHost m_host;
};

void TestMainWindow::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    QVERIFY(m_dir->write("dunekite.ini", "/tmp\n"));
    m_host.reset();
    loadWindow(m_host);
}

void TestMainWindow::cleanup()
{
    closeWindowAndDirectory();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestMainWindow::controlRectangles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    // The rectangles of the layout table, the one place that states them.
    namespace layout = dk::layout;
    QTest::newRow("file1") << "file1" << layout::kFile1.pixels();
    QTest::newRow("Dir1") << "Dir1" << layout::kDir1.pixels();
    QTest::newRow("Combo1") << "Combo1" << layout::kCombo1.pixels();
    QTest::newRow("Drive1") << "Drive1" << layout::kDrive1.pixels();
    QTest::newRow("Check1") << "Check1" << layout::kCheck1.pixels();
    QTest::newRow("SaveNumber") << "SaveNumber" << layout::kSaveNumber.pixels();
    QTest::newRow("sv") << "sv" << layout::kSv.pixels();
    QTest::newRow("bg") << "bg" << layout::kBg.pixels();
    QTest::newRow("save") << "save" << layout::kSave.pixels();
    QTest::newRow("tv") << "tv" << layout::kTv.pixels();
    QTest::newRow("help") << "help" << layout::kHelp.pixels();
    QTest::newRow("about") << "about" << layout::kAbout.pixels();
}

void TestMainWindow::controlRectangles()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    m_window->show();
    // isVisible() below depends on the window having been shown; the wait lets the window system
    // settle it first.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QWidget* widget = control(name.toLatin1().constData());
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), rect);
    QVERIFY(widget->isVisible());
    // Direct children only, as a combo box's inner parts naturally lie inside it. Unnamed children
    // are passed over. Neighbours may touch: a rectangle covering x 0 to 9 does not intersect one
    // starting at x 10.
    for (QWidget* other : m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other != widget && !other->objectName().isEmpty())
            QVERIFY2(!other->geometry().intersects(rect), qPrintable(other->objectName()));
    }
}

void TestMainWindow::windowFrameAndPlace()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("Main"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("DuneKite  - Larkspan Edition"));
    QCOMPARE(m_window->geometry(), dk::layout::kWindowClient.pixels());
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!m_window->windowIcon().isNull());
    // The drawing of the program's icon file, pixel for pixel, however it was read.
    QCOMPARE(m_window->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    // Both sides pass through QPixmap, because images of different pixel formats never compare
    // equal.
    QCOMPARE(m_window->windowIcon().pixmap(32, 32).toImage(),
             QPixmap(QStringLiteral(":/icon.png")).toImage());
}

void TestMainWindow::initialStates()
{
    auto* combo = control<EntryBox>("Combo1");
    QCOMPARE(combo->text(), QStringLiteral("*.*   - All Files"));
    QCOMPARE(combo->position(), -1);
    // The entries are gathered in list order, so a swapped pair fails as surely as a missing one.
    // The padding blanks inside the texts count too.
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    QCOMPARE(entries,
             QStringList({"*.*   - All Files", "*.zs? - Zsnes SaveStates", "*.s?c - Snes Rom Files",
                          "*.fig - Snes Rom Files", "*.1   - Snes Rom Files",
                          "*.nes - Nes Rom Files", "*.gb? - GameBoy Rom Files"}));

    auto* slotList = control<EntryBox>("SaveNumber");
    // The slot list starts disabled because Check1 starts unticked; ticking it enables the list,
    // as the Tab order test shows.
    QVERIFY(!slotList->isEnabled());
    QCOMPARE(slotList->text(), QStringLiteral("ZST"));
    QCOMPARE(slotList->position(), -1);
    QStringList slotEntries;
    for (int i = 0; i < slotList->count(); ++i)
        slotEntries << slotList->itemText(i);
    QCOMPARE(slotEntries,
             QStringList({"ZST", "ZS1", "ZS2", "ZS3", "ZS4", "ZS5", "ZS6", "ZS7", "ZS8", "ZS9"}));

    auto* check = control<QCheckBox>("Check1");
    QVERIFY(!check->isChecked());
    QCOMPARE(check->text(), QStringLiteral("Load Palette (Sprite View Only)"));
}

void TestMainWindow::pointerShapes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hand");
    // The check box and the six hotspots carry the hand; the lists and combo boxes below do not.
    for (const char* name : {"Check1", "sv", "bg", "save", "tv", "help", "about"})
        QTest::newRow(name) << name << true;
    for (const char* name : {"file1", "Dir1", "Drive1", "Combo1", "SaveNumber"})
        QTest::newRow(name) << name << false;
}

void TestMainWindow::pointerShapes()
{
    QFETCH(QString, name);
    QFETCH(bool, hand);
    QWidget* widget = control(name.toLatin1().constData());
    QVERIFY(widget);
    if (hand) {
        QCOMPARE(widget->cursor().shape(), Qt::BitmapCursor);
        // The middle of the 32 by 32 drawing is the point that clicks.
        QCOMPARE(widget->cursor().hotSpot(), QPoint(16, 16));
        QCOMPARE(widget->cursor().pixmap().size(), QSize(32, 32));
        QCOMPARE(widget->cursor().pixmap().toImage(),
                 QPixmap(QStringLiteral(":/hand.png")).toImage());
    } else {
        // A widget without a pointer of its own reports its parent's, so the attribute shows that
        // none was set here and the arrow shows that none was inherited.
        QVERIFY(!widget->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(widget->cursor().shape(), Qt::ArrowCursor);
    }
    // The window itself, and so the picture, the painted label and the logo, keep the
    // ordinary pointer.
    QVERIFY(!m_window->testAttribute(Qt::WA_SetCursor));
}

void TestMainWindow::fontsAndColours()
{
    const QFont terminal = control("Combo1")->font();
    QCOMPARE(terminal.pointSizeF(), 9.0);
    // The font named Terminal is not installed everywhere, so the system's fixed-width family is
    // accepted in its place.
    const QString fallback = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QVERIFY2(terminal.family() == QLatin1String("Terminal") || terminal.family() == fallback,
             qPrintable(terminal.family()));
    for (const char* name : {"file1", "Dir1", "Drive1", "Check1", "SaveNumber"})
        QCOMPARE(control(name)->font().pointSizeF(), 8.25);

    QWidget* check = control("Check1");
    // Without this flag the palette's window colour would be set but not painted behind the check
    // box.
    QVERIFY(check->autoFillBackground());
    QCOMPARE(check->palette().color(QPalette::Window), QColor(0, 0, 128));
    QCOMPARE(control("SaveNumber")->palette().color(QPalette::Base), QColor(255, 255, 255));
}

// Where the focus goes, seven Tab presses from the filter box; a combo box's line edit
// counts as its combo box.
QStringList TestMainWindow::tabCycle()
{
    QStringList names;
    control("Combo1")->setFocus(Qt::TabFocusReason);
    // The name is noted before each press, so the list starts with Combo1 itself and the stop
    // reached by the seventh press is not recorded. The window must be active, or there is no
    // focus widget to ask.
    for (int i = 0; i < 7; ++i) {
        QWidget* focus = QApplication::focusWidget();
        // Climbs from an unnamed inner widget to the nearest named ancestor; an empty name is
        // recorded if there is none.
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        names << (focus ? focus->objectName() : QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return names;
}

void TestMainWindow::tabOrderSkipsADisabledSlotListAndEveryHotspot()
{
    m_window->show();
    // Focus widgets exist only in the active window, and tabCycle() relies on them.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    // Five stops take the focus, so the sixth and seventh names repeat the first two and prove
    // that the cycle closes.
    QCOMPARE(tabCycle(),
             QStringList({"Combo1", "file1", "Dir1", "Drive1", "Check1", "Combo1", "file1"}));

    // The click has to land on the part of Check1 that ticks; the point is in the check box's own
    // coordinates.
    QTest::mouseClick(control("Check1"), Qt::LeftButton, {}, QPoint(7, 7));
    QVERIFY(control("SaveNumber")->isEnabled());
    // The enabled slot list joins after Check1. With six stops only the seventh name is a repeat.
    QCOMPARE(tabCycle(),
             QStringList({"Combo1", "file1", "Dir1", "Drive1", "Check1", "SaveNumber", "Combo1"}));
    // Hotspots answer the mouse alone; any other policy could let one into the cycle.
    for (const char* name : {"sv", "bg", "save", "tv", "help", "about"})
        QCOMPARE(control(name)->focusPolicy(), Qt::NoFocus);
}

void TestMainWindow::pictureIsDrawnUnscaledFromTheCorner()
{
    const QImage picture(QStringLiteral(":/background.png"));
    QCOMPARE(picture.size(), QSize(386, 299));
    // grab() renders the window without its being shown. Taking rgb() on both sides compares
    // colours whatever format each image has.
    const QImage shown = m_window->grab().toImage();
    // Points of the picture that no control covers: the painted labels and the logo.
    for (const QPoint point : {QPoint(50, 168), QPoint(300, 250), QPoint(60, 192), QPoint(160, 222),
                               QPoint(380, 290), QPoint(198, 160)}) {
        QCOMPARE(shown.pixelColor(point).rgb(), picture.pixelColor(point).rgb());
    }
}

// On a screen of ratio 1 the background is shown from its plain pixels where they lie in the
// program: a copy would be 113 fresh pages for the start-up to fault in.
void TestMainWindow::plainPixelsAreShownWhereTheyLie()
{
    const QResource pixels(QStringLiteral(":/background.rgb"));
    QVERIFY(pixels.isValid());
    const QImage shown = dk::looks::picture(QStringLiteral(":/background.png"), 1).toImage();
    // At four bytes a pixel 386 x 299 makes 461,656 bytes, which is where the 113 pages of 4096
    // bytes come from.
    QCOMPARE(shown.size(), QSize(386, 299));
    // Compares addresses, not contents: an equal copy elsewhere in memory would fail. The pixels
    // start 8 bytes into the resource. constBits() is needed because bits() may detach and hand
    // back a copy.
    QCOMPARE(shown.constBits(), pixels.data() + 8);
}

// Every pixel of the window outside the controls that paint themselves is the picture's:
// the window paints the picture piece by piece around those controls.
void TestMainWindow::pictureShowsWhereNoControlCovers()
{
    // Both images are brought to the same opaque format, so pixel() differs only when a colour
    // does.
    const QImage picture =
        QImage(QStringLiteral(":/background.png")).convertToFormat(QImage::Format_RGB32);
    const QImage shown = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<QRect> covered;
    // The hotspots are left out of this list on purpose: they must paint nothing, so the picture
    // is expected under them as well.
    for (const char* name : {"file1", "Dir1", "Combo1", "Drive1", "Check1", "SaveNumber"})
        covered.append(control(name)->geometry());
    int differing = 0;
    int compared = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint point(x, y);
            if (std::any_of(covered.cbegin(), covered.cend(),
                            [point](const QRect& rect) { return rect.contains(point); }))
                continue;
            ++compared;
            // The comparison adds 1 for each pixel that differs and 0 otherwise.
            differing += shown.pixel(point) != picture.pixel(point);
        }
    }
    // Guards against an empty comparison: more than 57,365 pixels must have been looked at, or
    // zero differences would mean nothing.
    QVERIFY(compared > 385 * 298 / 2);
    QCOMPARE(differing, 0);
}

void TestMainWindow::hotspotsClickOnPressAndReleaseInside()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QWidget* about = control("about");
    QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(1));
    QCOMPARE(m_host.messageBoxes.back().title, std::string("About DuneKite"));

    // Pressed inside, released outside: no click.
    QTest::mousePress(about, Qt::LeftButton, {}, QPoint(5, 5));
    // The release goes to the widget that took the press, even at a point outside it, so the
    // hotspot itself has to notice that x 60 is beyond its edge.
    QTest::mouseRelease(about, Qt::LeftButton, {}, QPoint(60, 5));
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(1));
    // The right button clicks nothing.
    QTest::mouseClick(about, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(1));
}

void TestMainWindow::clicksOutsideTheHotspotsDoNothing()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Loading has already left calls in the record, so the test looks for growth, not for an empty
    // list.
    const std::size_t callsBefore = m_host.calls.size();
    // The logo, the painted palette label, just beside the Sprite View hotspot.
    for (const QPoint point :
         {QPoint(300, 250), QPoint(100, 168), QPoint(117, 190), QPoint(3, 190), QPoint(110, 285)}) {
        // childAt() gives null where only the window lies, and the click then goes to the window.
        // Otherwise the point is converted to the child's own coordinates.
        QWidget* target = m_window->childAt(point);
        QTest::mouseClick(target ? target : m_window.get(), Qt::LeftButton, {},
                          target ? target->mapFrom(m_window.get(), point) : point);
    }
    QCOMPARE(m_host.calls.size(), callsBefore);
    QVERIFY(!control<QCheckBox>("Check1")->isChecked());
}

void TestMainWindow::check1TicksOnEveryPixelOfItsSquareOnly_data()
{
    QTest::addColumn<QPoint>("point"); // in the window, where the square is x 4 to 17, y 159 to 173
    QTest::addColumn<bool>("ticks");
    // The square is 14 pixels wide and 15 high. The four corners must tick, and the last four rows
    // step one pixel past each side: x 3 and 18, y 158 and 174.
    QTest::newRow("top left corner") << QPoint(4, 159) << true;
    QTest::newRow("top right corner") << QPoint(17, 159) << true;
    QTest::newRow("bottom left corner") << QPoint(4, 173) << true;
    QTest::newRow("bottom right corner") << QPoint(17, 173) << true;
    QTest::newRow("middle of the bottom row") << QPoint(10, 173) << true;
    QTest::newRow("left of the square") << QPoint(3, 166) << false;
    QTest::newRow("right of the square") << QPoint(18, 166) << false;
    QTest::newRow("above the square") << QPoint(10, 158) << false;
    QTest::newRow("below the square") << QPoint(10, 174) << false;
}

void TestMainWindow::check1TicksOnEveryPixelOfItsSquareOnly()
{
    QFETCH(QPoint, point);
    QFETCH(bool, ticks);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Where the window system would deliver the click: the control under the pointer.
    QWidget* target = m_window->childAt(point);
    QTest::mouseClick(target ? target : m_window.get(), Qt::LeftButton, {},
                      target ? target->mapFrom(m_window.get(), point) : point);
    QCOMPARE(control<QCheckBox>("Check1")->isChecked(), ticks);
    // The slot list has to follow the tick, so a miss must leave it disabled too. Each row starts
    // from a new, unticked window.
    QCOMPARE(control("SaveNumber")->isEnabled(), ticks);
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
