// From a Sprite View click to the Windows tool running under Wine, against starting the
// same stand-in .exe with wine directly by posix_spawn (the floor), in the same state of
// the prefix. "Running" is the moment the stand-in has written its record. The click goes
// through dunekite-wine-start.exe, which asks Wine for the short names and starts the tool;
// the window starts it in the background once it is shown (when a tool found is a Windows
// program), and it stays running, so later clicks (warm) cost one Wine process, the tool's.
//
// The first click is measured as a user meets it: in a prefix where no Wine process runs
// (wineserver ended too), so that the first Wine process started from Linux, the helper or
// the floor's wine, waits while Wine boots the prefix again (wineboot brings up services.exe
// and its services, one after the other). The click comes 0.3 s, 1.5 s or 3 s after the
// window was shown, and once more 0.5 s after wineboot has ended, each against wine started
// directly at the same moment after a window shown alike; the cold floor is wine started
// directly in the cold prefix. Also measured: the first click without the helper made
// ready (the click starts it, as before the preparation existed), and the warm click
// against wine started directly once Wine has settled, the two taking turns.
// It also says what a run that never clicks a tool pays for the helper made ready.
//
//   bench_wine_start ROUNDS        (WINEPREFIX: a prepared prefix; its wineserver is ended
//                                   before every first click)
#include "click_window.h"
#include "host/os_host.h"
#include "host/wine_start.h"
#include "launcher/command_line.h"
#include "launcher/tool_start.h"
#include "measures.h"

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

// Runs `wineserver` with one option and waits for it.
void wineserver(const char* option)
{
    const pid_t pid = dk::bench::spawnPeer("wineserver", {"wineserver", option}, false);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
}

// The state of a user's first start: no Wine process runs for the prefix, not even
// wineserver. The first Wine process started from Linux then boots the prefix again.
void coolPrefix()
{
    dk::wine::endHelper();
    wineserver("-k");
    wineserver("-w");
}

// Whether the process carries WINEPREFIX=`prefix` in its environment: wineserver and
// every Windows process of the prefix do.
bool inPrefix(pid_t pid, const std::string& prefix)
{
    const std::string mark = "WINEPREFIX=" + prefix + std::string(1, '\0');
    const std::string environment = textOf("/proc/" + std::to_string(pid) + "/environ");
    return environment.rfind(mark, 0) == 0 ||
           environment.find(std::string(1, '\0') + mark) != std::string::npos;
}

// Whether wineboot.exe runs for the prefix (Wine names a process by its Windows path).
bool winebootRuns(const std::string& prefix)
{
    bool runs = false;
    DIR* proc = opendir("/proc");
    while (const dirent* entry = !runs && proc != nullptr ? readdir(proc) : nullptr) {
        const pid_t pid = std::atoi(entry->d_name);
        runs = pid > 0 &&
               textOf("/proc/" + std::to_string(pid) + "/cmdline").find("wineboot.exe") !=
                   std::string::npos &&
               inPrefix(pid, prefix);
    }
    if (proc != nullptr)
        closedir(proc);
    return runs;
}

// Milliseconds from `start` until Wine's boot of the prefix has ended: every process
// started from Linux in a prefix where no Wine process ran waits until wineboot, which it
// starts, has brought the services up and ended. -1 when none came and went within 60 s.
double waitForBoot(Clock::time_point start, const std::string& prefix)
{
    bool seen = false;
    while (Clock::now() - start < std::chrono::seconds(60)) {
        const bool runs = winebootRuns(prefix);
        if (seen && !runs)
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        seen = seen || runs;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

// Every process of this prefix (wineserver and the Windows processes alike carry the
// prefix in their environment): CPU milliseconds and resident MiB, summed.
std::pair<double, double> costOfPrefix(const std::string& prefix)
{
    double cpu = 0;
    double resident = 0;
    DIR* proc = opendir("/proc");
    while (const dirent* entry = proc != nullptr ? readdir(proc) : nullptr) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0 || pid == getpid() || !inPrefix(pid, prefix))
            continue;
        const auto [processCpu, processResident] = costOf(pid);
        cpu += processCpu;
        resident += processResident;
    }
    if (proc != nullptr)
        closedir(proc);
    return {cpu, resident};
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 5;
    const QByteArray prefix = qgetenv("WINEPREFIX");
    if (prefix.isEmpty()) {
        std::fprintf(stderr, "WINEPREFIX must name a prepared prefix\n");
        return 1;
    }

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

    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
    const auto clickToRun = [&] {
        clearRun(records);
        const auto start = Clock::now();
        window.clickSpriteView();
        const double click = waitForRun(outcome, start);
        settle();
        return click;
    };
    const auto wineToRun = [&] {
        clearRun(records);
        const auto start = Clock::now();
        const pid_t pid = dk::bench::spawnPeer("wine", items, true);
        const double run = pid > 0 ? waitForRun(outcome, start) : -1;
        if (pid > 0)
            waitpid(pid, nullptr, 0);
        settle();
        return run;
    };
    // From a prefix where no Wine process runs, the window is shown: it makes the helper
    // ready, which has Wine boot the prefix.
    const auto windowShown = [] {
        coolPrefix();
        {
            dk::OsHost host;
            host.prepareWineStart([&host] { return dk::firstWineTool(dk::toolPrograms(), host); });
        }
        return Clock::now();
    };
    const auto after = [](Clock::time_point start, double milliseconds) {
        std::this_thread::sleep_until(
            start + std::chrono::microseconds(static_cast<long long>(milliseconds * 1000)));
    };

    // One warm-up round, then each figure once a round, in the same order.
    constexpr double kGaps[] = {300, 1500, 3000};
    constexpr std::size_t kGapCount = std::size(kGaps);
    constexpr double kAfterBoot = 500;
    constexpr auto kSettled = std::chrono::seconds(2);
    constexpr int kWarmTurns = 6;
    std::vector<double> coldFloors, unprepareds, boots, afterBoots, floorsAfterBoot, warms,
        warmFloors;
    std::vector<std::vector<double>> firsts(kGapCount), floorsAt(kGapCount);
    for (int round = -1; round < rounds; ++round) {
        coolPrefix();
        const double coldFloor = wineToRun();
        coolPrefix();
        const double unprepared = clickToRun(); // the click itself starts the helper
        double first[kGapCount] = {};
        double floorAt[kGapCount] = {};
        for (std::size_t gap = 0; gap < kGapCount; ++gap) {
            after(windowShown(), kGaps[gap]);
            first[gap] = clickToRun();
            after(windowShown(), kGaps[gap]);
            floorAt[gap] = wineToRun();
        }
        Clock::time_point shown = windowShown();
        const double boot = waitForBoot(shown, prefix.toStdString());
        after(shown, boot + kAfterBoot);
        const double afterBoot = clickToRun();
        // Warm: Wine up and settled, the helper running; click and floor take turns.
        std::this_thread::sleep_for(kSettled);
        std::vector<double> warmClicks, warmWines;
        for (int turn = 0; turn < kWarmTurns; ++turn) {
            if (turn % 2 == 0)
                warmClicks.push_back(clickToRun());
            warmWines.push_back(wineToRun());
            if (turn % 2 == 1)
                warmClicks.push_back(clickToRun());
        }
        const double warm = median(warmClicks);
        const double warmFloor = median(warmWines);
        shown = windowShown();
        after(shown, waitForBoot(shown, prefix.toStdString()) + kAfterBoot);
        const double floorAfterBoot = wineToRun();

        bool ran =
            coldFloor >= 0 && unprepared >= 0 && boot >= 0 && afterBoot >= 0 && floorAfterBoot >= 0;
        for (const double run : warmClicks)
            ran = ran && run >= 0;
        for (const double run : warmWines)
            ran = ran && run >= 0;
        for (std::size_t gap = 0; gap < kGapCount; ++gap)
            ran = ran && first[gap] >= 0 && floorAt[gap] >= 0;
        if (!ran) {
            std::fprintf(stderr, "a tool never ran\n");
            return 1;
        }
        std::fprintf(stderr,
                     "round %d: cold floor %.0f, unprepared %.0f, first %.0f / %.0f / %.0f, "
                     "floor at %.0f / %.0f / %.0f, boot %.0f, after boot %.0f (floor %.0f), "
                     "warm %.0f (floor %.0f)\n",
                     round, coldFloor, unprepared, first[0], first[1], first[2], floorAt[0],
                     floorAt[1], floorAt[2], boot, afterBoot, floorAfterBoot, warm, warmFloor);
        if (round < 0)
            continue;
        coldFloors.push_back(coldFloor);
        unprepareds.push_back(unprepared);
        for (std::size_t gap = 0; gap < kGapCount; ++gap) {
            firsts[gap].push_back(first[gap]);
            floorsAt[gap].push_back(floorAt[gap]);
        }
        boots.push_back(boot);
        afterBoots.push_back(afterBoot);
        floorsAfterBoot.push_back(floorAfterBoot);
        warms.push_back(warm);
        warmFloors.push_back(warmFloor);
    }
    const double coldFloor = median(coldFloors);
    const double unprepared = median(unprepareds);
    std::printf("Windows tool under Wine, click to the tool running, medians of %d rounds; "
                "each first click in a prefix where no Wine process ran before the window "
                "was shown:\n",
                rounds);
    std::printf("  cold floor: wine started directly, no Wine process running: %.0f ms\n",
                coldFloor);
    std::printf("  first click without the helper made ready (the click starts it): %.0f ms, "
                "%.2fx the cold floor\n",
                unprepared, unprepared / coldFloor);
    for (std::size_t gap = 0; gap < kGapCount; ++gap) {
        const double click = median(firsts[gap]);
        const double floorAt = median(floorsAt[gap]);
        std::printf("  first click %.1f s after the window shown: %.0f ms; wine started "
                    "directly at the same moment %.0f ms, ratio %.2f; %.2fx the cold floor, "
                    "%.2fx the click without the helper made ready\n",
                    kGaps[gap] / 1000, click, floorAt, click / floorAt, click / coldFloor,
                    click / unprepared);
    }
    const double afterBoot = median(afterBoots);
    const double floorAfterBoot = median(floorsAfterBoot);
    std::printf("  Wine's boot of the prefix ends %.0f ms after the window shown; a first "
                "click %.1f s after that: %.0f ms; wine started directly at the same moment "
                "%.0f ms, ratio %.2f\n",
                median(boots), kAfterBoot / 1000, afterBoot, floorAfterBoot,
                afterBoot / floorAfterBoot);
    const double warm = median(warms);
    const double warmFloor = median(warmFloors);
    std::printf("  warm click (every click after the first): %.0f ms; wine started directly "
                "with Wine up %.0f ms, ratio %.2f\n",
                warm, warmFloor, warm / warmFloor);

    // A run that never clicks a tool: the helper made ready in a prefix where no Wine
    // process ran, then left waiting.
    coolPrefix();
    {
        dk::OsHost host;
        host.prepareWineStart([&host] { return dk::firstWineTool(dk::toolPrograms(), host); });
    }
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const pid_t helper = servingHelper();
    if (helper > 0) {
        const auto [cpu, resident] = costOf(helper);
        const auto [allCpu, allResident] = costOfPrefix(prefix.toStdString());
        std::printf("a run that never clicks a tool: the helper made ready costs %.0f ms of CPU "
                    "and %.1f MiB resident in its own process; with the Wine processes it "
                    "brought up (wineserver, services), %.0f ms of CPU and %.0f MiB resident\n",
                    cpu, resident, allCpu, allResident);
    }
    coolPrefix();
    return 0;
}
