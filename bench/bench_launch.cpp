// From a Sprite View click to the tool's process running, against a bare posix_spawn of
// the same stand-in. Both return only once the new program has been exec'd: the host's
// start is a posix_spawn too, with the thread that will reap the tool made before it.
#include "click_window.h"
#include "measures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using dk::bench::median;
using dk::bench::spawnPeer;

double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The tools started by the click are reaped by the start's own threads; the peers'
// processes are the benchmark's, reaped here, outside the timing, each by its id.
void reap(pid_t pid)
{
    if (pid > 0)
        waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 200;

    QTemporaryDir dir;
    const QString standIn = dir.filePath(QStringLiteral("sv.exe"));
    if (!dir.isValid() || !QFile::copy(QStringLiteral("/bin/true"), standIn)) {
        std::fprintf(stderr, "cannot lay out the stand-in\n");
        return 1;
    }
    for (const char* name : {"GAME.SMC", "dunekite.ini"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write("/tmp\n");
    }
    QDir::setCurrent(dir.path());

    dk::bench::ClickWindow window;
    if (!window.showWithSelected(QStringLiteral("GAME.SMC")))
        return 1;

    const std::string program = standIn.toStdString();
    const std::vector<std::string> items = {"sv.exe",
                                            dir.filePath(QStringLiteral("GAME.SMC")).toStdString()};
    // The tool is started in a session of its own with standard input from /dev/null;
    // the second peer asks posix_spawn for the same, to show what that costs by itself.

    std::vector<double> clicks, spawns, sessionSpawns;
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        window.clickSpriteView();
        clicks.push_back(microsecondsSince(start));

        start = Clock::now();
        const pid_t bare = spawnPeer(program, items, false);
        spawns.push_back(microsecondsSince(start));

        start = Clock::now();
        const pid_t inSession = spawnPeer(program, items, true);
        sessionSpawns.push_back(microsecondsSince(start));
        reap(bare);
        reap(inSession);
    }

    const double click = median(clicks);
    const double spawn = median(spawns);
    const double sessionSpawn = median(sessionSpawns);
    std::printf("click to process: Sprite View click %.0f us; bare posix_spawn %.0f us, ratio "
                "%.2f; posix_spawn in a new session with /dev/null input %.0f us, ratio %.2f "
                "(medians of %d)\n",
                click, spawn, click / spawn, sessionSpawn, click / sessionSpawn, rounds);
    return 0;
}
