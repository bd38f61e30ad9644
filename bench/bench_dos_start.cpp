// From a Sprite View click on a DOS tool to the tool running in DOSBox, against DOSBox
// started directly by posix_spawn in a folder laid out beforehand with the same entries and
// the same arguments, rounds taking turns. The tool is the DOS stand-in; the moment it runs
// is its first file operation (it creates DOSTOOLS.LOG in its folder, a few thousand
// instructions in), seen through inotify. Each DOSBox is waited for to end before the next
// start, the click's until its private folder is gone. SDL's dummy drivers: no window.
#include "click_window.h"
#include "host/os_host.h"
#include "launcher/dos_start_plan.h"
#include "measures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using dk::bench::median;

constexpr const char* kRecord = "DOSTOOLS.LOG";

double millisecondsBetween(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The moment the record is made in the watched folder; none within 30 s.
std::optional<Clock::time_point> recordMade(int watch)
{
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    alignas(inotify_event) char events[4096];
    while (Clock::now() < deadline) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        const auto seen = Clock::now();
        const ssize_t got = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0 && std::string(event->name) == kRecord)
                return seen;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return std::nullopt;
}

bool waitUntil(const std::function<bool()>& holds)
{
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!holds()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

pid_t spawnIn(const std::string& folder, const std::string& program,
              const std::vector<std::string>& arguments)
{
    std::vector<std::string> items = {program};
    items.insert(items.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& item : items)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    // DOSBox talks on its standard output, which it has from us: the figures go out on a
    // descriptor of their own.
    FILE* figures = ::fdopen(::dup(STDOUT_FILENO), "w");
    const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (figures == nullptr || nothing < 0 || ::dup2(nothing, STDOUT_FILENO) < 0)
        return 1;

    QTemporaryDir dir;
    const std::string top = dir.path().toStdString();
    if (!dir.isValid() ||
        !QFile::copy(QStringLiteral(DUNEKITE_DOS_STAND_IN), dir.filePath("sv.exe")) ||
        !QDir(dir.path()).mkpath("temp") || !QDir(dir.path()).mkpath("peer") ||
        !QDir(dir.path()).mkpath("home")) {
        std::fprintf(stderr, "cannot lay out the DOS tool\n");
        return 1;
    }
    for (const char* name : {"GAME.SMC", "dunekite.ini"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write("/tmp\n");
    }
    QDir::setCurrent(dir.path());
    qputenv("HOME", QByteArray::fromStdString(top + "/home"));

    // The floor's folder: the click's own plan, laid out once by the host's own means.
    dk::OsHost host;
    const std::optional<dk::DosBox> dosBox = host.findDosBox();
    if (!dosBox) {
        std::fprintf(stderr, "bench_dos_start: no dosbox on PATH\n");
        return 1;
    }
    qputenv("TMPDIR", QByteArray::fromStdString(top + "/peer"));
    const dk::DosStartPlan plan =
        dk::planDosStart({top, "sv.exe", top + "/GAME.SMC", std::nullopt,
                          dk::dosBoxFlavour(*dosBox), dosBox->userSettings});
    const std::string prepared = host.makePrivateFolder();
    for (const dk::FolderEntry& entry : plan.entries)
        host.makeEntry(prepared, entry);
    qputenv("TMPDIR", QByteArray::fromStdString(top + "/temp"));

    dk::bench::ClickWindow window;
    if (!window.showWithSelected(QStringLiteral("GAME.SMC")))
        return 1;
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || ::inotify_add_watch(watch, top.c_str(), IN_CREATE) < 0)
        return 1;
    const std::string record = top + "/" + kRecord;
    const auto temporaryEmpty = [&] { return QDir(dir.filePath("temp")).isEmpty(); };

    std::vector<double> clicks, clickReturns, peers, peerReturns;
    for (int round = 0; round < rounds; ++round) {
        ::unlink(record.c_str());
        auto start = Clock::now();
        window.clickSpriteView();
        const auto returned = Clock::now();
        const std::optional<Clock::time_point> clickRan = recordMade(watch);
        if (!clickRan || !waitUntil(temporaryEmpty)) {
            std::fprintf(stderr, "bench_dos_start: the click's tool never ran or ended\n");
            return 1;
        }
        clicks.push_back(millisecondsBetween(start, *clickRan));
        clickReturns.push_back(millisecondsBetween(start, returned));

        ::unlink(record.c_str());
        start = Clock::now();
        const pid_t peer = spawnIn(prepared, dosBox->program, plan.arguments);
        const auto spawned = Clock::now();
        const std::optional<Clock::time_point> peerRan = recordMade(watch);
        if (peer > 0)
            ::waitpid(peer, nullptr, 0);
        if (!peerRan) {
            std::fprintf(stderr, "bench_dos_start: dosbox started directly never ran the tool\n");
            return 1;
        }
        peers.push_back(millisecondsBetween(start, *peerRan));
        peerReturns.push_back(millisecondsBetween(start, spawned));
    }
    host.removeMade(prepared, plan.entries);

    const double click = median(clicks);
    const double peer = median(peers);
    std::fprintf(figures,
                 "click to the DOS tool running in DOSBox (%s, SDL dummy drivers, medians of %d): "
                 "Sprite View click %.1f ms; dosbox started directly in a prepared folder with the "
                 "same arguments %.1f ms, ratio %.3f, ours %.1f ms; the click returned after "
                 "%.2f ms (private folder laid out, DOSBox exec'd), posix_spawn of dosbox after "
                 "%.2f ms\n",
                 dosBox->program.c_str(), rounds, click, peer, click / peer, click - peer,
                 median(clickReturns), median(peerReturns));
    std::fclose(figures);
    return 0;
}
