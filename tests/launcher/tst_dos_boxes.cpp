#include "app/main_window.h"
#include "host/qt_host.h"
#include "host/wine_start.h"
#include "tests/support/box_reader.h"
#include "tests/support/driving.h"
#include "tests/support/recording_host.h"
#include "tests/support/window_test.h"

#include <QApplication>
#include <QtTest>

#include <memory>

using dk::MainWindow;
using dk::QtHost;

// The real host's side of what the user is told about tools that are programs of other
// systems: in the working directory a DOS program as sv.exe, a 16-bit Windows program as
// bgmapper.exe and a file that is no program as tmv.exe; PATH holds only a folder of this
// test's, so there is neither DOSBox nor Wine. The boxes as Qt shows them, read and closed
// as they come up.
class TestDosBoxes : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withoutDosBoxOneClickShowsOneBoxAndTheNextNone();
    void aSixteenBitToolWithoutThirtyTwoBitWineShowsOneBox();
    void aFileThatIsNoProgramIsSilent();

private:

    std::unique_ptr<QtHost> m_host;
    dk::test::BoxReader m_boxReader;
    QStringList m_boxes;
    QByteArray m_oldPath;
};

void TestDosBoxes::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    QVERIFY(m_dir->write("GAME.SMC"));
    QVERIFY(m_dir->write("dunekite.ini", "/saves\n"));
    QVERIFY(m_dir->write("sv.exe", QByteArray::fromStdString(dk::test::dosProgramBytes())));
    QVERIFY(
        m_dir->write("bgmapper.exe", QByteArray::fromStdString(dk::test::windows16ProgramBytes())));
    QVERIFY(m_dir->write("tmv.exe", "MZ"));
    QVERIFY(m_dir->write("bin/.keep"));
    m_oldPath = qgetenv("PATH");
    qputenv("PATH", m_dir->filePath("bin").toUtf8());

    m_boxReader.start(m_boxes);

    m_host = std::make_unique<QtHost>();
    loadWindow(*m_host);
    QVERIFY(exposeWindow());
    QVERIFY(dk::test::clickRow(m_window->findChild<QAbstractItemView*>("file1"), "GAME.SMC"));
}

void TestDosBoxes::cleanup()
{
    m_boxReader.stop();
    m_window.reset();
    m_host.reset();
    dk::wine::endHelper();
    qputenv("PATH", m_oldPath);
    m_dir.reset();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestDosBoxes::withoutDosBoxOneClickShowsOneBoxAndTheNextNone()
{
    // The box is shown by the click itself: once the click returns, it has come and gone.
    clickLabel("sv");
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0], QString("sv.exe is a DOS program. Starting it needs DOSBox, which "
                                 "DuneKite looks for on PATH as dosbox, dosbox-x and "
                                 "dosbox-staging: sudo apt install dosbox"));
    clickLabel("sv");
    clickLabel("tv"); // no program: silent anyway
    clickLabel("sv");
    QCOMPARE(m_boxes.size(), 1);
    // The window still answers: About shows its box.
    clickLabel("about");
    QCOMPARE(m_boxes.size(), 2);
    QVERIFY(m_window->isVisible());
}

void TestDosBoxes::aSixteenBitToolWithoutThirtyTwoBitWineShowsOneBox()
{
    clickLabel("bg");
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes[0].startsWith("bgmapper.exe is a 16-bit Windows program. Wine starts it only "
                                   "with its 32-bit part"),
             qPrintable(m_boxes[0]));
    QVERIFY2(m_boxes[0].contains("sudo dpkg --add-architecture i386"), qPrintable(m_boxes[0]));
    clickLabel("bg");
    QCOMPARE(m_boxes.size(), 1);
    // Another thing missing is told all the same, once.
    clickLabel("sv");
    clickLabel("sv");
    QCOMPARE(m_boxes.size(), 2);
    QVERIFY2(m_boxes[1].startsWith("sv.exe is a DOS program."), qPrintable(m_boxes[1]));
}

void TestDosBoxes::aFileThatIsNoProgramIsSilent()
{
    clickLabel("tv");
    clickLabel("tv");
    QCOMPARE(m_boxes.size(), 0);
    clickLabel("about");
    QCOMPARE(m_boxes.size(), 1);
}

QTEST_MAIN(TestDosBoxes)
#include "tst_dos_boxes.moc"
