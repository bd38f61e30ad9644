// The window as assistive technology sees it, through Qt's accessibility interfaces.
#include "app/main_window.h"
#include "tests/support/recording_host.h"
#include "tests/support/window_test.h"

#include "browser/directory_list.h"
#include "browser/file_list.h"
#include "controls/hotspot.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QtTest>

using dk::DirectoryList;
using dk::FileList;
using dk::Hotspot;
using dk::MainWindow;
using dk::test::RecordingHost;

class TestAccessibility : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after every test function, and again for each row
    // of its table.
    void init();
    void cleanup();

    // Qt Test pairs a slot with its table by name: the one ending in _data fills the rows for the
    // slot without that ending, so the two must be renamed together.
    void controlsHaveNamesAndRoles_data();
    void controlsHaveNamesAndRoles();
    void hotspotsAreChildrenOfTheWindow();
    void hotspotsOfferOnlyPress();
    void pressDoesWhatAClickDoes_data();
    void pressDoesWhatAClickDoes();
    void pressEmitsTheRoutedSignalOnce();
    void pressDoesNothingWhileAModalBoxIsOpen();

private:
    QAccessibleInterface* interfaceOf(const QString& name);
    // Replaces the window that init() made, so pointers to widgets taken before the call are no
    // longer valid.
    std::vector<std::string> callsOf(const std::function<void(QWidget&)>& use,
                                     const QString& hotspot);

    RecordingHost m_host;
};

void TestAccessibility::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    QVERIFY(m_dir->write("dunekite.ini", "/tmp\n"));
    QVERIFY(m_dir->write("GAME.SMC", "not a game\n"));
    m_host.reset();
    loadWindow(m_host);
    QVERIFY(exposeWindow());
}

void TestAccessibility::cleanup()
{
    closeWindowAndDirectory();
}

QAccessibleInterface* TestAccessibility::interfaceOf(const QString& name)
{
    QWidget* control = m_window->findChild<QWidget*>(name);
    // Null when no widget has that name, which the caller can check before using the interface.
    return control ? QAccessible::queryAccessibleInterface(control) : nullptr;
}

void TestAccessibility::controlsHaveNamesAndRoles_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // Kept as a plain int, a type the test table can store and print without further set-up; the
    // test converts the interface's role the same way.
    QTest::addColumn<int>("role");
    QTest::newRow("file1") << "file1"
                           << "File list" << int(QAccessible::List);
    QTest::newRow("Dir1") << "Dir1"
                          << "Directory list" << int(QAccessible::List);
    QTest::newRow("Combo1") << "Combo1"
                            << "File type filter" << int(QAccessible::ComboBox);
    QTest::newRow("Drive1") << "Drive1"
                            << "Drive list" << int(QAccessible::ComboBox);
    QTest::newRow("Check1") << "Check1"
                            << "Load Palette (Sprite View Only)" << int(QAccessible::CheckBox);
    QTest::newRow("SaveNumber") << "SaveNumber"
                                << "Save state slot" << int(QAccessible::ComboBox);
    QTest::newRow("sv") << "sv"
                        << "Sprite View" << int(QAccessible::Button);
    QTest::newRow("bg") << "bg"
                        << "BG Mapper" << int(QAccessible::Button);
    QTest::newRow("save") << "save"
                          << "Save Dir" << int(QAccessible::Button);
    QTest::newRow("tv") << "tv"
                        << "Tile Viewer" << int(QAccessible::Button);
    QTest::newRow("help") << "help"
                          << "Help" << int(QAccessible::Button);
    QTest::newRow("about") << "about"
                           << "About" << int(QAccessible::Button);
}

// Qt's combo boxes name themselves by their text on Linux, where screen readers take what
// a box is from elsewhere; the description says it there too.
void TestAccessibility::controlsHaveNamesAndRoles()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QAccessibleInterface* accessible = interfaceOf(control);
    QVERIFY(accessible);
    QCOMPARE(m_window->findChild<QWidget*>(control)->accessibleName(), name);
    // For "Combo1" the description must read "File type filter". Its interface name is left out of
    // the comparison because it may be the text currently in the box.
    if (role == QAccessible::ComboBox)
        QCOMPARE(accessible->text(QAccessible::Description), name);
    else
        QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(int(accessible->role()), role);
    QVERIFY(!accessible->state().invisible);
    QVERIFY(accessible->rect().isValid());
}

// A screen reader walks the tree from the window: the buttons must be found there, where the
// labels are painted.
void TestAccessibility::hotspotsAreChildrenOfTheWindow()
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_window.get());
    QVERIFY(window);
    QStringList buttons;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        if (child->role() == QAccessible::Button)
            buttons << child->text(QAccessible::Name);
    }
    // The comparison covers order and number as well: a missing, extra or moved button among the
    // window's direct children fails here.
    QCOMPARE(buttons,
             QStringList({"Sprite View", "BG Mapper", "Save Dir", "Tile Viewer", "Help", "About"}));
    const QAccessibleInterface* sv = interfaceOf(QStringLiteral("sv"));
    // Accessible rectangles are in screen coordinates, so the place in the window is mapped first.
    // With the window's contents at (100, 50), the hotspot at (6, 182) is expected at (106, 232).
    QCOMPARE(sv->rect(), QRect(m_window->mapToGlobal(QPoint(6, 182)), QSize(110, 22)));
}

void TestAccessibility::hotspotsOfferOnlyPress()
{
    for (const char* name : {"sv", "bg", "save", "tv", "help", "about"}) {
        QAccessibleActionInterface* actions = interfaceOf(QLatin1String(name))->actionInterface();
        QVERIFY2(actions, name);
        // Compares the whole list, so any further action offered beside the press fails the test.
        QCOMPARE(actions->actionNames(), QStringList({QAccessibleActionInterface::pressAction()}));
        // Hotspots never take the focus, so there is no focus action either.
        QVERIFY(!interfaceOf(QLatin1String(name))->state().focusable);
    }
}

// What the host was asked to do from a fresh window after one use of the hotspot, and where
// the lists stand then.
std::vector<std::string> TestAccessibility::callsOf(const std::function<void(QWidget&)>& use,
                                                    const QString& hotspot)
{
    m_window.reset();
    m_host.reset();
    loadWindow(m_host);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return {"not shown"};
    const std::size_t before = m_host.calls.size();
    use(*m_window->findChild<QWidget*>(hotspot));
    std::vector<std::string> effects(m_host.calls.begin() + std::ptrdiff_t(before),
                                     m_host.calls.end());
    effects.push_back("Dir1 " + m_window->findChild<DirectoryList*>("Dir1")->path());
    effects.push_back("file1 " + m_window->findChild<FileList*>("file1")->path());
    return effects;
}

void TestAccessibility::pressDoesWhatAClickDoes_data()
{
    QTest::addColumn<QString>("hotspot");
    for (const char* name : {"sv", "bg", "save", "tv", "help", "about"})
        QTest::newRow(name) << name;
}

// The same handler and nothing else: the host sees the same calls from a press as from a
// mouse click, on a window in the same state (with the palette option ticked, so Sprite View
// takes its longest path).
void TestAccessibility::pressDoesWhatAClickDoes()
{
    QFETCH(QString, hotspot);
    // Runs inside each use, so ticking the box adds the same calls to both results. It reaches the
    // check box from the hotspot's own window, because callsOf() makes a new window every time.
    const auto prepare = [](QWidget& region) {
        QWidget* check = region.window()->findChild<QWidget*>(QStringLiteral("Check1"));
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(7, 7));
    };
    const std::vector<std::string> clicked = callsOf(
        [&](QWidget& region) {
            prepare(region);
            QTest::mouseClick(&region, Qt::LeftButton, {}, QPoint(5, 5));
        },
        hotspot);
    const std::vector<std::string> pressed = callsOf(
        [&](QWidget& region) {
            prepare(region);
            QAccessible::queryAccessibleInterface(&region)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        },
        hotspot);
    const std::string start = m_dir->path().toStdString();
    // If the click had no effect, the result would be just the two starting paths. Ruling that out
    // keeps the comparison below from passing on two uses that both did nothing.
    QVERIFY(clicked != std::vector<std::string>({"Dir1 " + start, "file1 " + start}));
    QCOMPARE(pressed, clicked);
}

void TestAccessibility::pressEmitsTheRoutedSignalOnce()
{
    auto* sv = m_window->findChild<Hotspot*>(QStringLiteral("sv"));
    QSignalSpy clicks(sv, &Hotspot::clicked);
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(sv)->actionInterface();
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.size(), 1);
    // init() emptied the recorder, so this also shows that loading the window started no process.
    QCOMPARE(m_host.processes.size(), std::size_t(1));
    // rfind() with position 0 can match only at the very start, so it gives 0 for a command line
    // beginning with "sv.exe " and npos for any other.
    QCOMPARE(m_host.processes.back().command.commandLine.rfind("sv.exe ", 0), std::size_t(0));
    // Any other action name does nothing.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    // The count is still 1 after both foreign actions, so neither was treated as a press.
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(clicks.size(), 1);
}

// A mouse click cannot reach the window under a modal box, so neither may a press.
void TestAccessibility::pressDoesNothingWhileAModalBoxIsOpen()
{
    auto* sv = m_window->findChild<Hotspot*>(QStringLiteral("sv"));
    QSignalSpy clicks(sv, &Hotspot::clicked);
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(sv)->actionInterface();
    {
        QDialog box(m_window.get());
        // Set before show(), since a change of modality takes effect only when a window is next
        // shown. show() is used instead of exec(), which would not return until the box was closed
        // and so would hold up the press below.
        box.setModal(true);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks.size(), 0);
    }
    // The box is destroyed at the end of the block above, and the same interface works again. A
    // count of 1 also shows that the press made under the box was dropped and not kept for later.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.size(), 1);
}

// Supplies main() with an application object and runs the private slots. The moc file is included
// after it because a class with Q_OBJECT declared in a source file needs its generated code in
// that same file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
