// From a Sprite View click to the Windows tool running under Wine, against starting the
// same stand-in .exe with wine directly by posix_spawn (the floor: Wine's own start-up).
// "Running" is the moment the stand-in has written its record. The click goes through
// dunekite-wine-start.exe, which asks Wine for the short names and starts the tool, and
// which the window starts in the background once it is shown (when a tool found is a
// Windows program). Later clicks (warm) hand their request to the helper, which stays
// running: one Wine process, the tool's. The first click of a run (cold) is measured by
// letting the helper go and making it ready again as the shown window does, then clicking
// after a user's first reach for the mouse (kFirstClickAfter); and, for the worst case,
// clicking at once, while the helper is still starting.
// It also says what a run that never clicks a tool pays for the helper made ready: its
// CPU time once it waits for requests, and its resident memory.
//
//   bench_wine_start ROUNDS        (WINEPREFIX: a prepared prefix with a running wineserver)
#include "click_window.h"
#include "command_line.h"
#include "measures.h"
#include "os_host.h"
#include "wine_start.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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

// The time from the window shown to a user's first click of a tool: at least the pick of
// a file and a move of the mouse.
constexpr auto kFirstClickAfter = std::chrono::milliseconds(1500);

std::string textOf(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The serving helper's process: the one whose arguments end in "--serve".
pid_t servingHelper()
{
    pid_t found = -1;
    DIR* proc = opendir("/proc");
    while (const dirent* entry = proc != nullptr ? readdir(proc) : nullptr) {
        const pid_t pid = std::atoi(entry->d_name);
        const std::string line = pid > 0 ? textOf("/proc/" + std::to_string(pid) + "/cmdline") : "";
        if (line.find("dunekite-wine-start.exe") != std::string::npos &&
            line.find(std::string("--serve\0", 8)) != std::string::npos)
            found = pid;
    }
    if (proc != nullptr)
        closedir(proc);
    return found;
}

// CPU milliseconds the process has used, and its resident memory in MiB.
std::pair<double, double> costOf(pid_t pid)
{
    const std::string stat = textOf("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15)
            ticks += std::stod(field);
    std::istringstream status(textOf("/proc/" + std::to_string(pid) + "/status"));
    double residentKiB = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            residentKiB = std::stod(line.substr(6));
    return {ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK)), residentKiB / 1024.0};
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
    // As the shown window makes the helper ready.
    const auto makeReady = [] {
        dk::wine::endHelper();
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the helper ends
        dk::OsHost().prepareStarts(dk::toolPrograms());
    };
    // One warm-up round, then the four alternate.
    std::vector<double> colds, atOnces, warms, floors;
    for (int round = -1; round < rounds; ++round) {
        makeReady();
        std::this_thread::sleep_for(kFirstClickAfter);
        const double cold = clickToRun();
        const double warm = clickToRun();
        makeReady();
        const double atOnce = clickToRun();

        clearRun(records);
        const auto start = Clock::now();
        const pid_t pid = dk::bench::spawnPeer("wine", items, true);
        const double floor = pid > 0 ? waitForRun(outcome, start) : -1;
        waitpid(pid, nullptr, 0);
        if (cold < 0 || warm < 0 || atOnce < 0 || floor < 0) {
            std::fprintf(stderr, "a tool never ran\n");
            return 1;
        }
        if (round >= 0) {
            colds.push_back(cold);
            atOnces.push_back(atOnce);
            warms.push_back(warm);
            floors.push_back(floor);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const double cold = median(colds);
    const double atOnce = median(atOnces);
    const double warm = median(warms);
    const double floor = median(floors);
    std::printf("click to Windows tool running: Sprite View click, warm (helper running) %.0f "
                "ms, ratio %.2f; cold (first click of a run, %lld ms after the window made the "
                "helper ready) %.0f ms, ratio %.2f; first click at once, the helper still "
                "starting, %.0f ms, ratio %.2f; wine directly by posix_spawn %.0f ms (medians "
                "of %d)\n",
                warm, warm / floor, static_cast<long long>(kFirstClickAfter.count()), cold,
                cold / floor, atOnce, atOnce / floor, floor, rounds);

    // A run that never clicks a tool: the helper made ready, then left waiting.
    makeReady();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const pid_t helper = servingHelper();
    if (helper > 0) {
        const auto [cpu, resident] = costOf(helper);
        std::printf("a run that never clicks a tool: the helper made ready costs %.0f ms of CPU "
                    "in its own process and holds %.1f MiB resident while it waits\n",
                    cpu, resident);
    }
    dk::wine::endHelper();
    return 0;
}
