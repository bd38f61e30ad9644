#include "app/main_window.h"
#include "host/qt_host.h"
#include "host/wine_start.h"
#include "launcher/wine_start_items.h"
#include "tests/support/box_reader.h"
#include "tests/support/driving.h"
#include "tests/support/recording_host.h"
#include "tests/support/window_test.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using dk::MainWindow;
using dk::QtHost;

namespace {

// Stopped by a signal, as /proc tells its state.
bool isStopped(pid_t pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype state = text.lastIndexOf(") ");
    return state >= 0 && text.mid(state + 2, 1) == "T";
}

} // namespace

// The real host's side of what the user is told about a Windows tool that cannot start:
// a Windows program "sv.exe" in the working directory, a PATH that holds only a folder of
// this test's (with a stand-in for wine, or without one), and the message boxes as Qt shows
// them, read and closed as they come up.
class TestWineBoxes : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withoutWineOneClickShowsOneBoxAndTheNextNone();
    void aRefusalTheHelperReportsShowsABoxNamingTheFile();
    void aWineThatEndsAtOnceShowsItsWordsInOneBoxForTheRun();
    void everyClickWhileTheHelperIsStoppedReachesItOnceItGoesOn();

private:
    void showWindow(const QString& fileName = "GAME.SMC");
    void standInWine(const QByteArray& body);
    QStringList helpersStarted() const;

    std::unique_ptr<QtHost> m_host;
    dk::test::BoxReader m_boxReader;
    QStringList m_boxes;
    QByteArray m_oldPath;
};

void TestWineBoxes::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    QVERIFY(m_dir->write("GAME.SMC"));
    QVERIFY(m_dir->write("dunekite.ini", "/saves\n"));
    QVERIFY(m_dir->write("sv.exe", QByteArray::fromStdString(dk::test::windowsProgramBytes())));
    QVERIFY(m_dir->write("bin/.keep"));
    m_oldPath = qgetenv("PATH");
    qputenv("PATH", m_dir->filePath("bin").toUtf8());

    m_boxReader.start(m_boxes);
}

void TestWineBoxes::cleanup()
{
    m_boxReader.stop();
    m_window.reset();
    m_host.reset();
    dk::wine::endHelper();
    qputenv("PATH", m_oldPath);
    m_dir.reset();
}

void TestWineBoxes::standInWine(const QByteArray& body)
{
    QVERIFY(m_dir->write("bin/wine", "#!/bin/sh\necho $$ >>'" + m_dir->filePath("starts").toUtf8() +
                                         "'\n" + body + "\n"));
    QVERIFY(::chmod(m_dir->bytesOf("bin/wine").c_str(), 0755) == 0);
}

QStringList TestWineBoxes::helpersStarted() const
{
    QFile starts(m_dir->filePath("starts"));
    if (!starts.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(starts.readAll()).split('\n', Qt::SkipEmptyParts);
}

void TestWineBoxes::showWindow(const QString& fileName)
{
    m_host = std::make_unique<QtHost>();
    loadWindow(*m_host);
    QVERIFY(exposeWindow());
    QVERIFY(dk::test::clickRow(m_window->findChild<QAbstractItemView*>("file1"), fileName));
}

void TestWineBoxes::withoutWineOneClickShowsOneBoxAndTheNextNone()
{
    showWindow();
    // The box is shown by the click itself: once the click returns, it has come and gone.
    clickLabel("sv");
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes[0].startsWith(
                 "sv.exe is a Windows program. Starting it needs Wine: sudo apt install wine"),
             qPrintable(m_boxes[0]));
    clickLabel("sv");
    clickLabel("tv"); // not there: silent anyway
    clickLabel("sv");
    QCOMPARE(m_boxes.size(), 1);
    // The window still answers: About shows its box.
    clickLabel("about");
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
    clickLabel("sv");
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes.size(), 1, 120000);
    QVERIFY2(m_boxes[0].contains(QString::fromStdString(meant)), qPrintable(m_boxes[0]));
    // Told again for every such click.
    clickLabel("sv");
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes.size(), 2, 120000);
}

// Wine that cannot use its prefix prints why and ends before it reads the click's
// request: one box for the run in its words, however many clicks fail so. (The helper
// made ready at the window's start ended so too, before any click: no box of its own.)
void TestWineBoxes::aWineThatEndsAtOnceShowsItsWordsInOneBoxForTheRun()
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + "/dunekite-wine-start.exe"))
        QSKIP("no dunekite-wine-start.exe beside this test");
    const QByteArray words = "wine: cannot use directory /home/u/.wine : Not a directory";
    standInWine("echo 'it looks like wine32 is missing' >&2; echo '" + words + "' >&2; exit 1");
    showWindow();
    clickLabel("sv");
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes.size(), 1, 20000);
    for (int clicks = 2; clicks <= 3; ++clicks) {
        clickLabel("sv");
        // Its end taken in, the helper is let go; what that found is told from the event
        // loop, which has run it once it has gone round.
        QTRY_VERIFY_WITH_TIMEOUT(dk::wine::endDescriptor() < 0, 20000);
        QCoreApplication::processEvents();
        QCOMPARE(m_boxes.size(), 1);
    }
    QVERIFY2(m_boxes[0].startsWith("sv.exe is a Windows program, and Wine ended before it could "
                                   "start it. Wine said:\n\n" +
                                   words),
             qPrintable(m_boxes[0]));
    QVERIFY2(!m_boxes[0].contains("wine32"), qPrintable(m_boxes[0]));
}

// A helper stopped (SIGSTOP) reads nothing; the clicks meanwhile fill its pipe and wait.
// Once it goes on, each reaches it, in order, with no click or anything else after.
void TestWineBoxes::everyClickWhileTheHelperIsStoppedReachesItOnceItGoesOn()
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + "/dunekite-wine-start.exe"))
        QSKIP("no dunekite-wine-start.exe beside this test");
    // A long name makes long requests: a hundred clicks fill the pipe.
    const QString longName = QString(120, QChar(0xE9)) + ".smc";
    QVERIFY(m_dir->write(longName));
    standInWine("exec /bin/cat >>'" + m_dir->filePath("requests").toUtf8() +
                "'"); // PATH holds bin/ only
    showWindow(longName);
    // The helper made ready once the window is shown.
    QTRY_COMPARE_WITH_TIMEOUT(helpersStarted().size(), 1, 20000);
    const pid_t helper = helpersStarted()[0].toInt();
    QCOMPARE(::kill(helper, SIGSTOP), 0);
    QTRY_VERIFY_WITH_TIMEOUT(isStopped(helper), 20000);
    constexpr int kClicks = 300;
    for (int i = 0; i < kClicks; ++i)
        clickLabel("sv");
    QVERIFY2(dk::wine::waitingDescriptor() >= 0, "the pipe took every click: nothing waited");
    // What the clicks left for the event loop has run, and found the pipe full: only its
    // watch can hand the rest over.
    QCoreApplication::processEvents();
    QVERIFY(dk::wine::waitingDescriptor() >= 0);
    QCOMPARE(::kill(helper, SIGCONT), 0);
    const auto requests = [this] {
        QFile file(m_dir->filePath("requests"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };
    QTRY_COMPARE_WITH_TIMEOUT(requests(), kClicks, 20000);
    QCOMPARE(helpersStarted().size(), 1);
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('|')));
}

QTEST_MAIN(TestWineBoxes)
#include "tst_wine_boxes.moc"
