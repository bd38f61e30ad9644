#include "app/main_window.h"
#include "launcher/wine_start_items.h"
#include "tests/support/driving.h"
#include "tests/support/recording_host.h"
#include "tests/support/window_test.h"

#include <QtTest>

using dk::MainWindow;
using dk::test::RecordingHost;

// What the user is told when a tool click cannot start its tool, through the real controls
// and the recording host's message box: a Windows tool without Wine once a run, a refused
// hand-over every time, anything else never.
class TestStartNotices : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolStartsArePreparedOnceTheWindowIsShown();
    void missingWineIsToldOnceARunAndTheWindowGoesOn();
    void aMissingToolIsSilent();
    void aRefusedHandOverIsToldEveryTime();

private:
    QWidget* control(const char* name) { return m_window->findChild<QWidget*>(name); }
    void click(const char* hotspot)
    {
        QTest::mouseClick(control(hotspot), Qt::LeftButton, {}, QPoint(3, 3));
    }

    RecordingHost m_host;
};

void TestStartNotices::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    QVERIFY(m_dir->write("GAME.SMC"));
    QVERIFY(m_dir->write("dunekite.ini", "/saves\n")); // no warning at load
    m_host.reset();
    loadWindow(m_host);
    QVERIFY(exposeWindow());
    QVERIFY(dk::test::clickRow(m_window->findChild<QAbstractItemView*>("file1"), "GAME.SMC"));
}

void TestStartNotices::cleanup()
{
    closeWindowAndDirectory();
}

void TestStartNotices::toolStartsArePreparedOnceTheWindowIsShown()
{
    QTRY_COMPARE(m_host.preparedWineStarts.size(), std::size_t(1));
    // No tool lies where this test looks: none of them needs Wine made ready.
    QCOMPARE(m_host.preparedWineStarts[0], std::string());
    m_window->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(m_host.preparedWineStarts.size(), std::size_t(1));
}

void TestStartNotices::missingWineIsToldOnceARunAndTheWindowGoesOn()
{
    m_host.raiseOnStart = [](const dk::ProcessCommand& command) {
        throw dk::WineMissing(command.program, true, false);
    };
    click("sv");
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(1));
    QCOMPARE(m_host.messageBoxes[0].text,
             std::string("sv.exe is a Windows program. Starting it needs Wine: sudo apt install "
                         "wine"));
    QCOMPARE(m_host.messageBoxes[0].style, 0);
    QCOMPARE(m_host.messageBoxes[0].title, std::string());
    // The click went on as ever: its values are this click's.
    QCOMPARE(m_window->toolValues().CommandLine.program, std::string("sv.exe"));

    click("sv");
    click("tv");
    click("bg");
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(1));
    // Still answering: About shows its box.
    click("about");
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(2));
}

void TestStartNotices::aMissingToolIsSilent()
{
    m_host.failStartProcess = true;
    click("sv");
    click("tv");
    QVERIFY(m_host.messageBoxes.empty());
}

void TestStartNotices::aRefusedHandOverIsToldEveryTime()
{
    // The two paths differ only in case, and the box must name this one, the file that was meant.
    const std::string meant = m_dir->filePath("Game Long Name.smc").toStdString();
    std::string line = dk::wineRefusalReport(
        {"tmv.exe", {{meant, m_dir->filePath("GAME LONG NAME.SMC").toStdString()}}});
    // Drops the line end, since the report parser takes a line without it.
    line.pop_back();
    m_host.report(line);
    m_host.report(line);
    // A line that does not parse adds no box, so three reports give two.
    m_host.report("not a report");
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(2));
    QVERIFY2(m_host.messageBoxes[0].text.find(meant) != std::string::npos,
             m_host.messageBoxes[0].text.c_str());
    QCOMPARE(m_host.messageBoxes[1].text, m_host.messageBoxes[0].text);
}

QTEST_MAIN(TestStartNotices)
#include "tst_start_notices.moc"
