// The lists reading their folders through the file-system helpers (ShieldedHost), against
// the lists reading them on the window's own thread as before (QtHost):
// - the 100,000-file folder, listed and painted, both ways in turns;
// - a folder of three entries on a file system at 2 s per operation (tests/slowfs/slow_fs):
//   the time to the first names shown and the operations the file system was asked for,
//   against `ls -la` on a fresh mount of the same folder.
#include "browser/directory_list.h"
#include "browser/file_list.h"
#include "fixture_folder.h"
#include "host/fs_helper.h"
#include "host/shielded_host.h"
#include "measures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace dk;
using namespace dk::bench;

namespace {

constexpr int kSlowMillis = 2000;

// Listed, every name come, and painted.
int listed(Host& host, const std::string& folder, const std::string& pattern)
{
    FileList list(host);
    list.resize(185, 119);
    list.showFiles(folder, pattern);
    while (list.reading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const QPixmap painted = list.grab();
    return painted.isNull() ? -1 : list.model()->rowCount();
}

void compareBigListing(QtHost& before)
{
    const FixtureFolder big(100000);
    for (const char* pattern : {"*.smc", "*.*"}) {
        std::vector<double> walls[2];
        int rows[2] = {0, 0};
        for (int round = 0; round < 11; ++round) {
            walls[0].push_back(
                millisecondsOf([&] { rows[0] = listed(before, big.path(), pattern); }));
            // A host of its own each time: a folder read in one turn of the event loop is read
            // once for both lists, and the rounds here run in one turn.
            ShieldedHost now;
            walls[1].push_back(millisecondsOf([&] { rows[1] = listed(now, big.path(), pattern); }));
        }
        std::printf("file1, 100,000 files, %s (%d rows): through the helpers %.1f ms; read on the "
                    "window's thread %.1f ms; ratio %.2f (medians of 11)%s\n",
                    pattern, rows[1], median(walls[1]), median(walls[0]),
                    median(walls[1]) / median(walls[0]), rows[0] == rows[1] ? "" : " ROWS DIFFER");
    }
}

bool mounted(const std::string& at)
{
    std::ifstream mounts("/proc/self/mounts");
    std::string device, point, rest;
    while (mounts >> device >> point && std::getline(mounts, rest))
        if (point == at)
            return true;
    return false;
}

int countLines(const std::string& file)
{
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

// A fresh mount of the folder, each operation kSlowMillis late; the log counts them.
class SlowMount
{
public:
    SlowMount(const std::string& source, const std::string& at, const std::string& log) : m_at(at)
    {
        std::remove(log.c_str());
        const std::string delay = std::to_string(kSlowMillis);
        const char* items[] = {DUNEKITE_SLOW_FS, source.c_str(), at.c_str(),  "--delay-ms",
                               delay.c_str(),    "--log",        log.c_str(), nullptr};
        ::posix_spawn(&m_pid, DUNEKITE_SLOW_FS, nullptr, nullptr, const_cast<char**>(items),
                      environ);
        for (int i = 0; i < 600 && !mounted(at); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_ok = mounted(at);
        // What the mount itself asked is no part of either figure.
        std::this_thread::sleep_for(std::chrono::milliseconds(kSlowMillis + 500));
        m_before = countLines(log);
        m_log = log;
    }
    ~SlowMount()
    {
        const std::string command = "fusermount3 -u -z '" + m_at + "'";
        [[maybe_unused]] const int unmounted = std::system(command.c_str());
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    bool ok() const { return m_ok; }
    int operations() const { return countLines(m_log) - m_before; }

private:
    std::string m_at;
    std::string m_log;
    pid_t m_pid = -1;
    bool m_ok = false;
    int m_before = 0;
};

void compareSlowFolder(ShieldedHost& host)
{
    const std::string root = makeTempFolder("dk-bench-slow");
    const std::string source = root + "/source", at = root + "/mount", log = root + "/ops.log";
    ::mkdir(source.c_str(), 0755);
    ::mkdir(at.c_str(), 0755);
    ::mkdir((source + "/saves").c_str(), 0755);
    for (const char* name : {"/GAME.SMC", "/MARIO.SFC"})
        std::ofstream(source + name) << "not a game\n";

    double lsMillis = 0;
    int lsOperations = 0;
    {
        SlowMount mount(source, at, log);
        if (!mount.ok()) {
            std::printf("slow folder: slow_fs could not mount\n");
            return;
        }
        const std::string command = "ls -la '" + at + "' >/dev/null";
        lsMillis =
            millisecondsOf([&] { [[maybe_unused]] const int run = std::system(command.c_str()); });
        lsOperations = mount.operations();
    }
    double firstNames = 0, allNames = 0;
    int operations = 0;
    {
        SlowMount mount(source, at, log);
        // As choosing the drive does: the directory list, then the file list, on its root.
        QElapsedTimer clock;
        clock.start();
        DirectoryList directories(host);
        FileList files(host);
        files.resize(185, 119);
        directories.showDirectory(at);
        files.showFiles(at, "*.*");
        while (files.model()->rowCount() == 0 && clock.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        firstNames = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        while ((files.reading() || directories.reading()) && clock.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        allNames = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        // The helper may still be closing the folder.
        std::this_thread::sleep_for(std::chrono::milliseconds(kSlowMillis + 500));
        operations = mount.operations();
    }
    std::printf("a folder of 3 entries at %d ms per operation, both lists on its root: first "
                "names shown after %.0f ms, all after %.0f ms, %d operations; `ls -la` on a fresh "
                "mount: %.0f ms, %d operations\n",
                kSlowMillis, firstNames, allNames, operations, lsMillis, lsOperations);
    const std::string command = "rm -rf '" + root + "'";
    [[maybe_unused]] const int removed = std::system(command.c_str());
}

} // namespace

int main(int argc, char* argv[])
{
    fshelper::startMaker();
    QApplication app(argc, argv);
    QtHost before;
    compareBigListing(before);
    ShieldedHost now;
    compareSlowFolder(now);
    return 0;
}
