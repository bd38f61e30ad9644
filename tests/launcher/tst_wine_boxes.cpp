#include "driving.h"
#include "main_window.h"
#include "qt_host.h"
#include "recording_host.h"
#include "wine_start.h"
#include "wine_start_items.h"
#include "working_directory.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using dk::MainWindow;
using dk::QtHost;
using dk::test::WorkingDirectory;

// The real host's side of what the user is told about a Windows tool that cannot start:
// a Windows program "sv.exe" in the working directory, a PATH that holds only a folder of
// this test's (with a stand-in for wine, or without one), and the message boxes as Qt shows
// them, read and closed as they come up.
class TestWineBoxes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withoutWineOneClickShowsOneBoxAndTheNextNone();
    void aRefusalTheHelperReportsShowsABoxNamingTheFile();

private:
    void showWindow();
    void click(const char* hotspot)
    {
        QTest::mouseClick(m_window->findChild<QWidget*>(hotspot), Qt::LeftButton, {}, QPoint(3, 3));
    }

    std::unique_ptr<WorkingDirectory> m_dir;
    std::unique_ptr<QtHost> m_host;
    std::unique_ptr<MainWindow> m_window;
    QTimer m_closer;
    QStringList m_boxes;
    QByteArray m_oldPath;
};

void TestWineBoxes::init()
{
    m_dir = std::make_unique<WorkingDirectory>();
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
    QVERIFY(m_dir->write("GAME.SMC"));
    QVERIFY(m_dir->write("dunekite.ini", "/saves\n"));
    QVERIFY(m_dir->write("sv.exe", QByteArray::fromStdString(dk::test::windowsProgramBytes())));
    QVERIFY(m_dir->write("bin/.keep"));
    m_oldPath = qgetenv("PATH");
    qputenv("PATH", m_dir->filePath("bin").toUtf8());

    m_boxes.clear();
    connect(&m_closer, &QTimer::timeout, this, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            m_boxes << box->text();
            box->accept();
        }
    });
    m_closer.start(0);
}

void TestWineBoxes::cleanup()
{
    m_closer.stop();
    disconnect(&m_closer, nullptr, this, nullptr);
    m_window.reset();
    m_host.reset();
    dk::wine::endHelper();
    qputenv("PATH", m_oldPath);
    m_dir.reset();
}

void TestWineBoxes::showWindow()
{
    m_host = std::make_unique<QtHost>();
    m_window = std::make_unique<MainWindow>(*m_host);
    m_window->load();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(dk::test::clickRow(m_window->findChild<QAbstractItemView*>("file1"), "GAME.SMC"));
}

void TestWineBoxes::withoutWineOneClickShowsOneBoxAndTheNextNone()
{
    showWindow();
    // The box is shown by the click itself: once the click returns, it has come and gone.
    click("sv");
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes[0].startsWith(
                 "sv.exe is a Windows program. Starting it needs Wine: sudo apt install wine"),
             qPrintable(m_boxes[0]));
    click("sv");
    click("tv"); // not there: silent anyway
    click("sv");
    QCOMPARE(m_boxes.size(), 1);
    // The window still answers: About shows its box.
    click("about");
    QCOMPARE(m_boxes.size(), 2);
    QVERIFY(m_window->isVisible());
}

void TestWineBoxes::aRefusalTheHelperReportsShowsABoxNamingTheFile()
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + "/dunekite-wine-start.exe"))
        QSKIP("no dunekite-wine-start.exe beside this test");
    const std::string meant = m_dir->filePath("Game Long Name.smc").toStdString();
    const std::string twin = m_dir->filePath("GAME LONG NAME.SMC").toStdString();
    std::string report = dk::wineRefusalReport({"sv.exe", {{meant, twin}}});
    report.pop_back();
    // The stand-in for wine reports every request it reads as refused.
    QVERIFY(m_dir->write("bin/wine", QByteArray("#!/bin/sh\nwhile IFS= read -r line; do echo '") +
                                         QByteArray::fromStdString(report) + "'; done\n"));
    QVERIFY(::chmod(m_dir->bytesOf("bin/wine").c_str(), 0755) == 0);
    showWindow();
    click("sv");
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes.size(), 1, 20000);
    QVERIFY2(m_boxes[0].contains(QString::fromStdString(meant)), qPrintable(m_boxes[0]));
    // Told again for every such click.
    click("sv");
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes.size(), 2, 20000);
}

QTEST_MAIN(TestWineBoxes)
#include "tst_wine_boxes.moc"
