// From a Sprite View click to the Windows tool running under Wine, against starting the
// same stand-in .exe with wine directly by posix_spawn (the floor: Wine's own start-up).
// "Running" is the moment the stand-in has written its record. The click goes through
// dunekite-wine-start.exe, which asks Wine for the short names and starts the tool. The
// first click (cold) starts that helper and then the tool: two Wine processes one after
// the other, where the floor has one. Later clicks (warm) hand their request to the
// helper, which stays running: one Wine process, the tool's. Cold clicks are measured by
// letting the helper go before each.
//
//   bench_wine_start ROUNDS        (WINEPREFIX: a prepared prefix with a running wineserver)
#include "click_window.h"
#include "measures.h"
#include "wine_start.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using dk::bench::median;

std::string wineForm(const QString& unixPath)
{
    std::string form = "Z:" + unixPath.toStdString();
    std::replace(form.begin(), form.end(), '/', '\\');
    return form;
}

// Waits for the stand-in's last file; milliseconds from start, or -1 after 60 s.
double waitForRun(const QString& outcome, Clock::time_point start)
{
    while (!QFile::exists(outcome)) {
        if (Clock::now() - start > std::chrono::seconds(60))
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void clearRun(const QDir& records)
{
    for (const char* name : {"record.txt", "long_paths.txt", "outcome.txt"})
        QFile::remove(records.filePath(QString::fromLatin1(name)));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 10;

    QTemporaryDir dir;
    QDir top(dir.path());
    top.mkpath(QStringLiteral("Super Nintendo ROM Images"));
    top.mkpath(QStringLiteral("ZSNES Save States Folder"));
    top.mkpath(QStringLiteral("records"));
    QDir games(top.filePath(QStringLiteral("Super Nintendo ROM Images")));
    QDir records(top.filePath(QStringLiteral("records")));
    const QString standIn = games.filePath(QStringLiteral("sv.exe"));
    if (!dir.isValid() || !QFile::copy(QStringLiteral(DUNEKITE_WINDOWS_STAND_IN), standIn)) {
        std::fprintf(stderr, "cannot lay out the stand-in\n");
        return 1;
    }
    QFile game(games.filePath(QStringLiteral("Some Long Game Name.smc")));
    game.open(QIODevice::WriteOnly);
    game.write("not a game");
    game.close();
    QFile ini(games.filePath(QStringLiteral("dunekite.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(top.filePath(QStringLiteral("ZSNES Save States Folder")).toUtf8() + "\n");
    ini.close();
    QFile release(records.filePath(QStringLiteral("release")));
    release.open(QIODevice::WriteOnly);
    release.close();
    qputenv("DUNEKITE_STAND_IN_DIR", QByteArray::fromStdString(wineForm(records.path())));
    QDir::setCurrent(games.path());
    const QString outcome = records.filePath(QStringLiteral("outcome.txt"));

    dk::bench::ClickWindow window;
    if (!window.showWithSelected(QStringLiteral("Some Long Game Name.smc")))
        return 1;
    window.tickPalette();

    // The floor gets the Windows command line's items that the click gave the tool.
    clearRun(records);
    window.clickSpriteView();
    if (waitForRun(outcome, Clock::now()) < 0) {
        std::fprintf(stderr, "the click started no tool\n");
        return 1;
    }
    QFile record(records.filePath(QStringLiteral("record.txt")));
    record.open(QIODevice::ReadOnly);
    const QList<QByteArray> commandLine = record.readLine().trimmed().split(' ');
    std::vector<std::string> items = {"wine", standIn.toStdString()};
    for (qsizetype i = 1; i < commandLine.size(); ++i)
        items.push_back(commandLine[i].toStdString());

    const auto clickToRun = [&] {
        clearRun(records);
        const auto start = Clock::now();
        window.clickSpriteView();
        const double click = waitForRun(outcome, start);
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // let Wine settle
        return click;
    };
    // One warm-up round, then the three alternate.
    std::vector<double> colds, warms, floors;
    for (int round = -1; round < rounds; ++round) {
        dk::wine::endHelper();
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the helper ends
        const double cold = clickToRun();
        const double warm = clickToRun();

        clearRun(records);
        const auto start = Clock::now();
        const pid_t pid = dk::bench::spawnPeer("wine", items, true);
        const double floor = pid > 0 ? waitForRun(outcome, start) : -1;
        waitpid(pid, nullptr, 0);
        if (cold < 0 || warm < 0 || floor < 0) {
            std::fprintf(stderr, "a tool never ran\n");
            return 1;
        }
        if (round >= 0) {
            colds.push_back(cold);
            warms.push_back(warm);
            floors.push_back(floor);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const double cold = median(colds);
    const double warm = median(warms);
    const double floor = median(floors);
    std::printf("click to Windows tool running: Sprite View click, warm (helper running) %.0f "
                "ms, ratio %.2f; cold (first click, helper started) %.0f ms, ratio %.2f; wine "
                "directly by posix_spawn %.0f ms (medians of %d)\n",
                warm, warm / floor, cold, cold / floor, floor, rounds);
    return 0;
}
