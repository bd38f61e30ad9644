#include "app/main_window.h"
#include "tests/support/driving.h"
#include "tests/support/recording_host.h"
#include "tests/support/window_test.h"

#include "browser/file_list.h"
#include "controls/entry_box.h"
#include "controls/hotspot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

using dk::EntryBox;
using dk::MainWindow;
using dk::ProcessCommand;
using dk::test::RecordingHost;

// The three tool clicks and the palette option as the controls show them: each click
// gathers the directory, the selected file, the box and the slot from the real controls
// and reaches the recording host in place of the process start.
class TestToolLauncher : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandLines_data();
    void commandLines();
    void slotSurvivesClearingAndTickingAgain();
    void typedSlotTextPicksNoEntry();

private:
    QWidget* control(const char* name) { return m_window->findChild<QWidget*>(name); }
    void click(const char* hotspot)
    {
        QTest::mouseClick(control(hotspot), Qt::LeftButton, {}, QPoint(3, 3));
    }
    // Toggles rather than sets: a second call clears the option again, which the slot test relies
    // on.
    void tickPalette() { QTest::mouseClick(control("Check1"), Qt::LeftButton, {}, QPoint(7, 7)); }
    std::string path(const QString& name) const { return m_dir->filePath(name).toStdString(); }

    RecordingHost m_host;
};

void TestToolLauncher::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    for (const char* name : {"GAME.SMC", "my game; $(x).smc", "AB"})
        QVERIFY(m_dir->write(QString::fromUtf8(name)));
    QVERIFY(m_dir->write("dunekite.ini", "/saves\n"));

    m_host.reset();
    loadWindow(m_host);
    QVERIFY(exposeWindow());
}

void TestToolLauncher::cleanup()
{
    closeWindowAndDirectory();
}

void TestToolLauncher::commandLines_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("hotspot");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");

    // One click per hotspot, each reading every control it uses; what a click makes of
    // what it reads is tested without widgets (tests/launcher/test_tool_click.cpp).
    // %1 stands for the working directory.
    QTest::newRow("sprite view, palette, slot 9")
        << "GAME.SMC"
        << "sv" << true << 9 << "sv.exe" << QStringList{"%1/GAME.SMC", "-p", "/saves/GAME.zs9"};
    // Ticked and with slot 3 chosen, yet only the file is expected: the palette arguments belong
    // to Sprite View.
    QTest::newRow("bg mapper") << "GAME.SMC"
                               << "bg" << true << 3 << "bgmapper.exe" << QStringList{"%1/GAME.SMC"};
    // Slot -1 makes commandLines() leave the slot list alone.
    QTest::newRow("tile viewer, shell characters")
        << "my game; $(x).smc"
        << "tv" << false << -1 << "tmv.exe" << QStringList{"%1/my game; $(x).smc"};
}

void TestToolLauncher::commandLines()
{
    QFETCH(QString, file);
    QFETCH(QString, hotspot);
    QFETCH(bool, ticked);
    QFETCH(int, slot);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);

    QVERIFY(dk::test::clickRow(m_window->findChild<QAbstractItemView*>("file1"), file));
    // The tick has to come before the slot is chosen, because the slot list is disabled while the
    // option is clear.
    if (ticked)
        tickPalette();
    if (slot >= 0)
        QVERIFY(dk::test::chooseEntry(m_window->findChild<EntryBox*>("SaveNumber"), slot));
    click(hotspot.toLatin1().constData());

    // Checked before front() is used, which is undefined on an empty container.
    QCOMPARE(m_host.processes.size(), std::size_t(1));
    const ProcessCommand& started = m_host.processes.front().command;
    QCOMPARE(m_host.processes.front().windowStyle, 1);
    QCOMPARE(QString::fromStdString(started.program), program);
    QStringList expected;
    // With a directory of /tmp/x, "%1/GAME.SMC" becomes "/tmp/x/GAME.SMC"; "-p" has no marker and
    // stays as it is, with Qt merely logging a warning.
    for (const QString& argument : arguments)
        expected << argument.arg(m_dir->path());
    QStringList got;
    for (const std::string& argument : started.arguments)
        got << QString::fromStdString(argument);
    // Compared item by item, because a name with blanks must stay one argument and the joined
    // command line could not show whether it had been split.
    QCOMPARE(got, expected);
    // The command line is the same items joined by single blanks, unquoted.
    QCOMPARE(QString::fromStdString(started.commandLine), program + " " + expected.join(' '));
    QCOMPARE(m_window->toolValues().CommandLine.commandLine, started.commandLine);
    // Each row lists the file's path as its first argument, so front() is the short target.
    QCOMPARE(QString::fromStdString(m_window->toolValues().ShortTarget), expected.front());
}

void TestToolLauncher::slotSurvivesClearingAndTickingAgain()
{
    auto* slotList = m_window->findChild<EntryBox*>("SaveNumber");
    QVERIFY(dk::test::clickRow(m_window->findChild<QAbstractItemView*>("file1"), "GAME.SMC"));
    tickPalette();
    QVERIFY(slotList->isEnabled());
    QVERIFY(dk::test::chooseEntry(slotList, 9));
    QCOMPARE(slotList->text(), QStringLiteral("ZS9"));

    tickPalette(); // clears
    QVERIFY(!slotList->isEnabled());
    // Clearing the option disables the list but keeps its position, and that is what brings ZS9
    // back at the next tick.
    QCOMPARE(slotList->position(), 9);
    click("sv");
    // The host keeps each start, and this test makes two, so back() is the latest click. The
    // command carries no "-p" while the option is clear.
    QCOMPARE(m_host.processes.back().command.commandLine, "sv.exe " + path("GAME.SMC"));
    // The palette is derived on every Sprite View click, ticked or not.
    QCOMPARE(m_window->toolValues().PaletteFile, std::string("/saves/GAME.zs9"));

    tickPalette();
    QVERIFY(slotList->isEnabled());
    QCOMPARE(slotList->text(), QStringLiteral("ZS9"));
    click("sv");
    QCOMPARE(m_host.processes.back().command.commandLine,
             "sv.exe " + path("GAME.SMC") + " -p /saves/GAME.zs9");
}

void TestToolLauncher::typedSlotTextPicksNoEntry()
{
    auto* slotList = m_window->findChild<EntryBox*>("SaveNumber");
    tickPalette();
    // An entry is chosen first, so the -1 below shows that typing dropped a real choice.
    QVERIFY(dk::test::chooseEntry(slotList, 4));
    // With the old text selected, the keys replace it instead of adding to it; Tab then leaves the
    // field, which ends the edit.
    slotList->lineEdit()->selectAll();
    QTest::keyClicks(slotList->lineEdit(), "ZS7");
    QTest::keyClick(slotList->lineEdit(), Qt::Key_Tab);
    QCOMPARE(slotList->position(), -1);
    QVERIFY(dk::test::clickRow(m_window->findChild<QAbstractItemView*>("file1"), "GAME.SMC"));
    click("sv");
    // Position 9 gave ".zs9" in the test above; position -1 gives ".zst", even though the typed
    // text reads ZS7.
    QCOMPARE(m_window->toolValues().PaletteFile, std::string("/saves/GAME.zst"));
}

QTEST_MAIN(TestToolLauncher)
#include "tst_tool_launcher.moc"
