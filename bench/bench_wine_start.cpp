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

// The folder a user clicks in: the stand-in as sv.exe beside a game with a long name and a
// dunekite.ini that names the save-state folder, and the folder the stand-in records in.
struct Folder
{
    QTemporaryDir dir;
    QString standIn;
    QDir records;
    QString outcome;
};

// Lays the folder out and makes the games' folder the working directory; false when the
// stand-in cannot be put there.
bool layOut(Folder& folder)
{
    QDir top(folder.dir.path());
    top.mkpath(QStringLiteral("Super Nintendo ROM Images"));
    top.mkpath(QStringLiteral("ZSNES Save States Folder"));
    top.mkpath(QStringLiteral("records"));
    QDir games(top.filePath(QStringLiteral("Super Nintendo ROM Images")));
    folder.records = QDir(top.filePath(QStringLiteral("records")));
    folder.standIn = games.filePath(QStringLiteral("sv.exe"));
    if (!folder.dir.isValid() ||
        !QFile::copy(QStringLiteral(DUNEKITE_WINDOWS_STAND_IN), folder.standIn))
        return false;
    QFile game(games.filePath(QStringLiteral("Some Long Game Name.smc")));
    game.open(QIODevice::WriteOnly);
    game.write("not a game");
    game.close();
    QFile ini(games.filePath(QStringLiteral("dunekite.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(top.filePath(QStringLiteral("ZSNES Save States Folder")).toUtf8() + "\n");
    ini.close();
    QFile release(folder.records.filePath(QStringLiteral("release")));
    release.open(QIODevice::WriteOnly);
    release.close();
    qputenv("DUNEKITE_STAND_IN_DIR", QByteArray::fromStdString(wineForm(folder.records.path())));
    QDir::setCurrent(games.path());
    folder.outcome = folder.records.filePath(QStringLiteral("outcome.txt"));
    return true;
}

// What the floor starts wine with: the Windows command line's items that a click gave the
// tool. Empty when the click started no tool.
std::vector<std::string> floorItems(dk::bench::ClickWindow& window, const Folder& folder)
{
    clearRun(folder.records);
    window.clickSpriteView();
    if (waitForRun(folder.outcome, Clock::now()) < 0)
        return {};
    QFile record(folder.records.filePath(QStringLiteral("record.txt")));
    record.open(QIODevice::ReadOnly);
    const QList<QByteArray> commandLine = record.readLine().trimmed().split(' ');
    std::vector<std::string> items = {"wine", folder.standIn.toStdString()};
    for (qsizetype i = 1; i < commandLine.size(); ++i)
        items.push_back(commandLine[i].toStdString());
    return items;
}

// The steps a round is made of, each from a click or a start to the tool running.
class Steps
{
public:
    Steps(dk::bench::ClickWindow& window, const Folder& folder, std::vector<std::string> items)
        : m_window(window), m_folder(folder), m_items(std::move(items))
    {
    }

    double clickToRun()
    {
        clearRun(m_folder.records);
        const auto start = Clock::now();
        m_window.clickSpriteView();
        const double click = waitForRun(m_folder.outcome, start);
        settle();
        return click;
    }

    double wineToRun()
    {
        clearRun(m_folder.records);
        const auto start = Clock::now();
        const pid_t pid = dk::bench::spawnPeer("wine", m_items, true);
        const double run = pid > 0 ? waitForRun(m_folder.outcome, start) : -1;
        if (pid > 0)
            waitpid(pid, nullptr, 0);
        settle();
        return run;
    }

    // From a prefix where no Wine process runs, the window is shown: it makes the helper
    // ready, which has Wine boot the prefix.
    static Clock::time_point windowShown()
    {
        coolPrefix();
        makeHelperReady();
        return Clock::now();
    }

    static void makeHelperReady()
    {
        dk::OsHost host;
        host.prepareWineStart([&host] { return dk::firstWineTool(dk::toolPrograms(), host); });
    }

    static void after(Clock::time_point start, double milliseconds)
    {
        std::this_thread::sleep_until(
            start + std::chrono::microseconds(static_cast<long long>(milliseconds * 1000)));
    }

private:
    static void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

    dk::bench::ClickWindow& m_window;
    const Folder& m_folder;
    std::vector<std::string> m_items;
};

constexpr double kGaps[] = {300, 1500, 3000};
constexpr std::size_t kGapCount = std::size(kGaps);
constexpr double kAfterBoot = 500;
constexpr auto kSettled = std::chrono::seconds(2);
constexpr int kWarmTurns = 6;

// One round's figures in milliseconds; -1 for a tool that never ran.
struct Round
{
    double coldFloor = -1;
    double unprepared = -1;
    double first[kGapCount] = {};
    double floorAt[kGapCount] = {};
    double boot = -1;
    double afterBoot = -1;
    double floorAfterBoot = -1;
    std::vector<double> warmClicks;
    std::vector<double> warmWines;
    double warm = 0;
    double warmFloor = 0;

    bool ran() const
    {
        bool all =
            coldFloor >= 0 && unprepared >= 0 && boot >= 0 && afterBoot >= 0 && floorAfterBoot >= 0;
        for (const double run : warmClicks)
            all = all && run >= 0;
        for (const double run : warmWines)
            all = all && run >= 0;
        for (std::size_t gap = 0; gap < kGapCount; ++gap)
            all = all && first[gap] >= 0 && floorAt[gap] >= 0;
        return all;
    }
};

Round measureRound(Steps& steps, const std::string& prefix)
{
    Round round;
    coolPrefix();
    round.coldFloor = steps.wineToRun();
    coolPrefix();
    round.unprepared = steps.clickToRun(); // the click itself starts the helper
    for (std::size_t gap = 0; gap < kGapCount; ++gap) {
        Steps::after(Steps::windowShown(), kGaps[gap]);
        round.first[gap] = steps.clickToRun();
        Steps::after(Steps::windowShown(), kGaps[gap]);
        round.floorAt[gap] = steps.wineToRun();
    }
    Clock::time_point shown = Steps::windowShown();
    round.boot = waitForBoot(shown, prefix);
    Steps::after(shown, round.boot + kAfterBoot);
    round.afterBoot = steps.clickToRun();
    // Warm: Wine up and settled, the helper running; click and floor take turns.
    std::this_thread::sleep_for(kSettled);
    for (int turn = 0; turn < kWarmTurns; ++turn) {
        if (turn % 2 == 0)
            round.warmClicks.push_back(steps.clickToRun());
        round.warmWines.push_back(steps.wineToRun());
        if (turn % 2 == 1)
            round.warmClicks.push_back(steps.clickToRun());
    }
    round.warm = median(round.warmClicks);
    round.warmFloor = median(round.warmWines);
    shown = Steps::windowShown();
    Steps::after(shown, waitForBoot(shown, prefix) + kAfterBoot);
    round.floorAfterBoot = steps.wineToRun();
    return round;
}

void printRound(int number, const Round& round)
{
    std::fprintf(stderr,
                 "round %d: cold floor %.0f, unprepared %.0f, first %.0f / %.0f / %.0f, "
                 "floor at %.0f / %.0f / %.0f, boot %.0f, after boot %.0f (floor %.0f), "
                 "warm %.0f (floor %.0f)\n",
                 number, round.coldFloor, round.unprepared, round.first[0], round.first[1],
                 round.first[2], round.floorAt[0], round.floorAt[1], round.floorAt[2], round.boot,
                 round.afterBoot, round.floorAfterBoot, round.warm, round.warmFloor);
}

// Each figure of the rounds measured, for their medians.
struct Figures
{
    std::vector<double> coldFloors, unprepareds, boots, afterBoots, floorsAfterBoot, warms,
        warmFloors;
    std::vector<std::vector<double>> firsts = std::vector<std::vector<double>>(kGapCount);
    std::vector<std::vector<double>> floorsAt = std::vector<std::vector<double>>(kGapCount);

    void add(const Round& round)
    {
        coldFloors.push_back(round.coldFloor);
        unprepareds.push_back(round.unprepared);
        for (std::size_t gap = 0; gap < kGapCount; ++gap) {
            firsts[gap].push_back(round.first[gap]);
            floorsAt[gap].push_back(round.floorAt[gap]);
        }
        boots.push_back(round.boot);
        afterBoots.push_back(round.afterBoot);
        floorsAfterBoot.push_back(round.floorAfterBoot);
        warms.push_back(round.warm);
        warmFloors.push_back(round.warmFloor);
    }

    void print(int rounds) const
    {
        const double coldFloor = median(coldFloors);
        const double unprepared = median(unprepareds);
        std::printf("Windows tool under Wine, click to the tool running, medians of %d rounds; "
                    "each first click in a prefix where no Wine process ran before the window "
                    "was shown:\n",
                    rounds);
        std::printf("  cold floor: wine started directly, no Wine process running: %.0f ms\n",
                    coldFloor);
        std::printf("  first click without the helper made ready (the click starts it): %.0f "
                    "ms, %.2fx the cold floor\n",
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
    }
};

// A run that never clicks a tool: the helper made ready in a prefix where no Wine process
// ran, then left waiting.
void printIdleCost(const std::string& prefix)
{
    coolPrefix();
    Steps::makeHelperReady();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const pid_t helper = servingHelper();
    if (helper > 0) {
        const auto [cpu, resident] = costOf(helper);
        const auto [allCpu, allResident] = costOfPrefix(prefix);
        std::printf("a run that never clicks a tool: the helper made ready costs %.0f ms of CPU "
                    "and %.1f MiB resident in its own process; with the Wine processes it "
                    "brought up (wineserver, services), %.0f ms of CPU and %.0f MiB resident\n",
                    cpu, resident, allCpu, allResident);
    }
    coolPrefix();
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

    Folder folder;
    if (!layOut(folder)) {
        std::fprintf(stderr, "cannot lay out the stand-in\n");
        return 1;
    }
    dk::bench::ClickWindow window;
    if (!window.showWithSelected(QStringLiteral("Some Long Game Name.smc")))
        return 1;
    window.tickPalette();
    std::vector<std::string> items = floorItems(window, folder);
    if (items.empty()) {
        std::fprintf(stderr, "the click started no tool\n");
        return 1;
    }

    // One warm-up round, then each figure once a round, in the same order.
    Steps steps(window, folder, std::move(items));
    Figures figures;
    for (int number = -1; number < rounds; ++number) {
        const Round round = measureRound(steps, prefix.toStdString());
        if (!round.ran()) {
            std::fprintf(stderr, "a tool never ran\n");
            return 1;
        }
        printRound(number, round);
        if (number >= 0)
            figures.add(round);
    }
    figures.print(rounds);
    printIdleCost(prefix.toStdString());
    return 0;
}
