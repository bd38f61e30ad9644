// The hotspots' keys: each clicks its hotspot, told to the user by tooltip and to assistive
// technology by description, without a change to the Tab order, and not under a modal box.
#include "app/main_window.h"
#include "tests/support/recording_host.h"
#include "tests/support/window_test.h"

#include "browser/directory_list.h"
#include "browser/file_list.h"
#include "controls/hotspot.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMessageBox>
#include <QtTest>

using dk::DirectoryList;
using dk::FileList;
using dk::Hotspot;
using dk::MainWindow;
using dk::test::RecordingHost;

class TestShortcuts : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyDoesWhatAClickDoes_data();
    void keyDoesWhatAClickDoes();
    void eachKeyClicksItsHotspotOnce_data();
    void eachKeyClicksItsHotspotOnce();
    void keysLeaveTheFocusWhereItIs();
    void keysDoNothingWhileAModalBoxIsOpen();
    void tooltipAndDescriptionNameTheKeys_data();
    void tooltipAndDescriptionNameTheKeys();

private:
    void openWindow();
    std::vector<std::string> callsOf(const std::function<void(QWidget&)>& use,
                                     const QString& hotspot);
    // Searches all descendants of the current window by object name. The pointer is good only
    // until openWindow() or cleanup() destroys that window.
    QWidget* control(const char* name) const
    {
        return m_window->findChild<QWidget*>(QLatin1String(name));
    }

    RecordingHost m_host;
};

void TestShortcuts::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    QVERIFY(QDir().mkpath(QStringLiteral("saves")));
    QVERIFY(m_dir->write("dunekite.ini", "saves\n"));
    QVERIFY(m_dir->write("GAME.SMC", "not a game\n"));
    openWindow();
}

void TestShortcuts::cleanup()
{
    closeWindowAndDirectory();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// A fresh window, active, with GAME.SMC selected and the palette option ticked, so that
// Sprite View takes its longest path.
void TestShortcuts::openWindow()
{
    m_window.reset();
    m_host.reset();
    loadWindow(m_host);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto* files = m_window->findChild<FileList*>(QStringLiteral("file1"));
    const QModelIndexList game = files->model()->match(files->model()->index(0, 0), Qt::DisplayRole,
                                                       QStringLiteral("GAME.SMC"));
    QCOMPARE(game.size(), 1);
    files->setCurrentIndex(game.front());
    QCOMPARE(files->fileName(), std::string("GAME.SMC"));
    QTest::mouseClick(control("Check1"), Qt::LeftButton, {}, QPoint(7, 7));
}

// What the host was asked to do from a fresh window after one use of the hotspot, and where
// the lists stand then.
std::vector<std::string> TestShortcuts::callsOf(const std::function<void(QWidget&)>& use,
                                                const QString& hotspot)
{
    openWindow();
    // Calls recorded while the window was opened are left out. With 2 calls before this mark and 3
    // after it, the slice takes entries 2 to 4, and the two paths added below make 5 strings in
    // all.
    const std::size_t before = m_host.calls.size();
    use(*m_window->findChild<QWidget*>(hotspot));
    std::vector<std::string> effects(m_host.calls.begin() + std::ptrdiff_t(before),
                                     m_host.calls.end());
    // With the paths included, a list that moved makes a difference even where the host was not
    // called.
    effects.push_back("Dir1 " + m_window->findChild<DirectoryList*>("Dir1")->path());
    effects.push_back("file1 " + m_window->findChild<FileList*>("file1")->path());
    return effects;
}

void TestShortcuts::keyDoesWhatAClickDoes_data()
{
    QTest::addColumn<QString>("hotspot");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Alt+S") << "sv" << QKeySequence(Qt::ALT | Qt::Key_S);
    QTest::newRow("Alt+B") << "bg" << QKeySequence(Qt::ALT | Qt::Key_B);
    QTest::newRow("Alt+T") << "tv" << QKeySequence(Qt::ALT | Qt::Key_T);
    QTest::newRow("Alt+D") << "save" << QKeySequence(Qt::ALT | Qt::Key_D);
    QTest::newRow("Alt+H") << "help" << QKeySequence(Qt::ALT | Qt::Key_H);
    // The second key for the same hotspot, hence a row of its own. Each row must hold a single
    // combination, since eachKeyClicksItsHotspotOnce() reads only key[0].
    QTest::newRow("F1") << "help" << QKeySequence(Qt::Key_F1);
    QTest::newRow("Alt+A") << "about" << QKeySequence(Qt::ALT | Qt::Key_A);
}

// The same handler and nothing else: the host sees the same calls from the key, pressed
// wherever the focus is, as from a mouse click.
void TestShortcuts::keyDoesWhatAClickDoes()
{
    QFETCH(QString, hotspot);
    QFETCH(QKeySequence, key);
    const std::vector<std::string> clicked = callsOf(
        [](QWidget& region) { QTest::mouseClick(&region, Qt::LeftButton, {}, QPoint(5, 5)); },
        hotspot);
    // The hotspot handed in is ignored: the key goes to the focused widget, so it must find its
    // hotspot without being sent to it.
    const std::vector<std::string> keyed = callsOf(
        [&key](QWidget&) { QTest::keySequence(QApplication::focusWidget(), key); }, hotspot);
    const std::string start = m_dir->path().toStdString();
    // Guards against an empty success. If the click did nothing, the result would be just the two
    // lists at their starting path, and a key that did nothing either would compare equal.
    QVERIFY(clicked != std::vector<std::string>({"Dir1 " + start, "file1 " + start}));
    QCOMPARE(keyed, clicked);
}

void TestShortcuts::eachKeyClicksItsHotspotOnce_data()
{
    keyDoesWhatAClickDoes_data();
}

// Held down, the key clicks once; no other hotspot clicks.
void TestShortcuts::eachKeyClicksItsHotspotOnce()
{
    QFETCH(QString, hotspot);
    QFETCH(QKeySequence, key);
    std::map<QString, std::unique_ptr<QSignalSpy>> spies;
    // control() returns a plain QWidget, which has no clicked() of its own, so the signal is
    // looked up by its text at run time.
    for (const char* name : {"sv", "bg", "save", "tv", "help", "about"})
        spies[QLatin1String(name)] = std::make_unique<QSignalSpy>(control(name), SIGNAL(clicked()));
    const QKeyCombination combination = key[0];
    QTest::keyClick(QApplication::focusWidget(), combination.key(),
                    combination.keyboardModifiers());
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent held(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(),
                       QString(), true);
        QApplication::sendEvent(QApplication::focusWidget(), &held);
    }
    // For Alt+H and for F1 alike, the spy on "help" must hold 1 and the other five 0.
    for (const auto& [name, spy] : spies)
        QCOMPARE(spy->size(), name == hotspot ? 1 : 0);
}

// The keys click; they move no focus, and the Tab order is as before.
void TestShortcuts::keysLeaveTheFocusWhereItIs()
{
    for (const char* start : {"file1", "Dir1", "Drive1", "Check1"}) {
        control(start)->setFocus(Qt::TabFocusReason);
        for (int key : {Qt::Key_S, Qt::Key_B, Qt::Key_T, Qt::Key_D}) {
            // The window is not reopened between presses, so the effects of earlier clicks add up;
            // the focus must survive those too.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), control(start));
        }
    }
    // NoFocus keeps a widget out of the Tab order and also stops a mouse click from giving it the
    // focus.
    for (const char* name : {"sv", "bg", "save", "tv", "help", "about"})
        QCOMPARE(control(name)->focusPolicy(), Qt::NoFocus);
}

// An application-modal box, as the host shows Help, About and the warnings: the keys reach
// neither the window under it nor, through the box, the hotspots.
void TestShortcuts::keysDoNothingWhileAModalBoxIsOpen()
{
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const char* name : {"sv", "bg", "save", "tv", "help", "about"})
        spies.push_back(std::make_unique<QSignalSpy>(control(name), SIGNAL(clicked())));
    const std::size_t calls = m_host.calls.size();
    {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("DuneKite Larkspan Edition"),
                        QStringLiteral("open"), QMessageBox::Ok);
        // Set before show(), as a change of modality has no effect on a visible window. show()
        // returns at once, unlike exec(), so the test can go on sending keys.
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QApplication::setActiveWindow(&box);
        QVERIFY(QTest::qWaitForWindowActive(&box));
        for (int key : {Qt::Key_S, Qt::Key_B, Qt::Key_T, Qt::Key_D, Qt::Key_H, Qt::Key_A}) {
            // Each key is tried twice: on the box's focused widget, then directly on the window
            // beneath.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
            QTest::keyClick(m_window.get(), Qt::Key(key), Qt::AltModifier);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        for (const auto& spy : spies)
            QCOMPARE(spy->size(), 0);
        QCOMPARE(m_host.calls.size(), calls);
    }
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // Index 4 is "help" in the list of names above, so the two must stay in step. This click
    // proves that the spies and the window do respond, and that the zeros before were due to the
    // box.
    QCOMPARE(spies[4]->size(), 1);
}

void TestShortcuts::tooltipAndDescriptionNameTheKeys_data()
{
    QTest::addColumn<QString>("hotspot");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("sv") << "sv"
                        << "Sprite View (Alt+S)" << QStringList{"Alt+S"};
    QTest::newRow("bg") << "bg"
                        << "BG Mapper (Alt+B)" << QStringList{"Alt+B"};
    QTest::newRow("tv") << "tv"
                        << "Tile Viewer (Alt+T)" << QStringList{"Alt+T"};
    QTest::newRow("save") << "save"
                          << "Save Dir (Alt+D)" << QStringList{"Alt+D"};
    QTest::newRow("help") << "help"
                          << "Help (Alt+H, F1)" << QStringList{"Alt+H", "F1"};
    QTest::newRow("about") << "about"
                           << "About (Alt+A)" << QStringList{"Alt+A"};
}

void TestShortcuts::tooltipAndDescriptionNameTheKeys()
{
    QFETCH(QString, hotspot);
    QFETCH(QString, tooltip);
    QFETCH(QStringList, keys);
    // The converted name lives until the end of this statement, long enough for the search.
    QWidget* region = control(qPrintable(hotspot));
    QCOMPARE(region->toolTip(), tooltip);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(region);
    // Takes what stands before the first " (": "Help (Alt+H, F1)" gives "Help". The description
    // expected for the same row is "Shortcut: Alt+H, F1".
    QCOMPARE(accessible->text(QAccessible::Name), tooltip.section(QStringLiteral(" ("), 0, 0));
    QCOMPARE(accessible->text(QAccessible::Description),
             QStringLiteral("Shortcut: ") + keys.join(QStringLiteral(", ")));
    // Lists compare in order, so Alt+H must be reported before F1.
    QCOMPARE(accessible->actionInterface()->keyBindingsForAction(
                 QAccessibleActionInterface::pressAction()),
             keys);
}

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
