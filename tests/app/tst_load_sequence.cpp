#include "app/main_window.h"
#include "config/configuration_read.h"
#include "tests/support/recording_host.h"
#include "tests/support/window_test.h"

#include "app/layout.h"
#include "browser/file_list.h"
#include "controls/entry_box.h"

#include <QtTest>

using dk::EntryBox;
using dk::MainWindow;
using dk::test::RecordingHost;

class TestLoadSequence : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stepsRunInOrderBeforeTheWindowShows();
    void warningComesBeforeTheWindowWithEverythingElseDone();
    void designValuesAreLeftAlone();

private:
    RecordingHost m_host;
};

void TestLoadSequence::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    m_host.reset();
}

void TestLoadSequence::cleanup()
{
    m_dir.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestLoadSequence::stepsRunInOrderBeforeTheWindowShows()
{
    QVERIFY(m_dir->write("dunekite.ini", "/saves\n"));

    MainWindow window(m_host);
    // Construction alone must not touch the host; the read belongs to load().
    QVERIFY(m_host.calls.empty());
    window.load();
    // The whole list is compared, so a second read or a stray call fails too.
    QCOMPARE(m_host.calls, (std::vector<std::string>{"readFile dunekite.ini"}));
    QVERIFY(m_host.messageBoxes.empty());
    QCOMPARE(window.saveStateDir(), std::string("/saves"));
    QCOMPARE(window.findChild<dk::FileList*>("file1")->pattern(), std::string("*.*"));
    QCOMPARE(window.height(), dk::layout::kWindowClient.pixels().height());
}

void TestLoadSequence::warningComesBeforeTheWindowWithEverythingElseDone()
{
    MainWindow window(m_host);
    // Each starting value is one the checks below reject, so a callback that never ran cannot
    // pass.
    bool visibleDuringBox = true;
    int filterEntries = -1;
    int slotEntries = -1;
    // Runs inside load(), while the box counts as open, and samples the state at that moment.
    m_host.whileMessageBoxOpen = [&](const RecordingHost::MessageBoxCall&) {
        visibleDuringBox = window.isVisible();
        filterEntries = window.findChild<EntryBox*>("Combo1")->count();
        slotEntries = window.findChild<EntryBox*>("SaveNumber")->count();
    };
    window.load();
    window.show();

    QCOMPARE(m_host.messageBoxes.size(), std::size_t(1));
    const RecordingHost::MessageBoxCall& box = m_host.messageBoxes.front();
    QCOMPARE(box.text, std::string(dk::kMissingConfigurationWarning));
    QCOMPARE(box.style, 0);
    QCOMPARE(box.title, std::string());
    QVERIFY(!visibleDuringBox);
    QCOMPARE(filterEntries, 7);
    QCOMPARE(slotEntries, 10);
    QCOMPARE(window.saveStateDir(), std::string());
    QVERIFY(window.isVisible());
}

void TestLoadSequence::designValuesAreLeftAlone()
{
    MainWindow window(m_host);
    window.load();
    auto* combo = window.findChild<EntryBox*>("Combo1");
    auto* slotList = window.findChild<EntryBox*>("SaveNumber");
    QCOMPARE(combo->text(), QStringLiteral("*.*   - All Files"));
    // The text equals entry 0, yet no entry counts as chosen: it was set as text only.
    QCOMPARE(combo->position(), -1);
    QCOMPARE(slotList->text(), QStringLiteral("ZST"));
    QCOMPARE(slotList->position(), -1);
    QVERIFY(!slotList->isEnabled());
    const dk::ToolValues& values = window.toolValues();
    QVERIFY(values.ShortTarget.empty() && values.CommandLine.commandLine.empty() &&
            values.NamePart.empty() && values.PaletteFile.empty());
}

QTEST_MAIN(TestLoadSequence)
#include "tst_load_sequence.moc"
