// Start-up to the window shown: DuneKite's window with its load sequence, against a bare
// Qt window of the same size, empty and holding the same kinds of controls. Each run is a
// process of its own, so all pay for starting Qt; the figure is from exec to the window
// being exposed, on the platform QT_QPA_PLATFORM names (offscreen when unset). The child
// tells the moment through a pipe and ends at once: Qt's tear-down is no part of a start.
#include "shown_window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using dk::bench::StartWindow;

// The descriptor a started window tells on; closed when the program is run by hand.
constexpr int kShownFd = 3;

void tellShownAndEnd()
{
    const char shown = 1;
    [[maybe_unused]] const ssize_t written = write(kShownFd, &shown, 1);
    _exit(0);
}

// Milliseconds from exec to the child's word that its window is shown; negative when it
// never showed it.
double millisecondsToShown(const std::string& self, StartWindow window)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    // Above kShownFd, so that the dup2 below always makes a descriptor that survives exec.
    const int writeEnd = fcntl(ends[1], F_DUPFD_CLOEXEC, kShownFd + 1);
    close(ends[1]);
    if (writeEnd < 0) {
        close(ends[0]);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, kShownFd);
    char* items[] = {const_cast<char*>(self.c_str()), const_cast<char*>(dk::bench::wordFor(window)),
                     nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, self.c_str(), &actions, nullptr, items, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(writeEnd);
    char shown = 0;
    const bool told = started && read(ends[0], &shown, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    close(ends[0]);
    if (started) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return told ? std::chrono::duration<double, std::milli>(end - start).count() : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1)
        if (const auto window = dk::bench::windowNamed(argv[1]))
            return dk::bench::showWindow(argc, argv, *window, tellShownAndEnd);

    // The platform the caller chose (xcb on a virtual X display), offscreen otherwise.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // A working directory with a dunekite.ini, so no warning box stops the start.
    char folder[] = "/tmp/dk-startup-XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0)
        return 1;
    if (FILE* ini = std::fopen("dunekite.ini", "w")) {
        std::fputs("/tmp\n", ini);
        std::fclose(ini);
    }
    // With "dos", the tools beside it are DOS programs, which DuneKite looks at once shown.
    const bool dosTools = argc > 2 && std::string(argv[2]) == "dos";
    for (const char* tool : {"sv.exe", "bgmapper.exe", "tmv.exe"})
        if (dosTools)
            std::filesystem::copy_file(DUNEKITE_DOS_STAND_IN, tool);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    std::vector<double> dunekite, empty, controls;
    millisecondsToShown(self, StartWindow::Controls); // warms the page cache for all three
    bool failed = false;
    for (int round = 0; round < rounds; ++round) {
        dunekite.push_back(millisecondsToShown(self, StartWindow::DuneKite));
        empty.push_back(millisecondsToShown(self, StartWindow::Empty));
        controls.push_back(millisecondsToShown(self, StartWindow::Controls));
        failed = failed || dunekite.back() < 0 || empty.back() < 0 || controls.back() < 0;
    }
    for (const char* name : {"dunekite.ini", "sv.exe", "bgmapper.exe", "tmv.exe"})
        std::remove(name);
    rmdir(folder);
    if (failed) {
        std::fprintf(stderr, "bench_startup: a window was not shown\n");
        return 1;
    }
    const double ours = median(dunekite);
    std::printf("start-up to window shown (%s, whole processes, median of %d%s): DuneKite %.1f ms; "
                "empty Qt window %.1f ms, ratio %.2f; Qt window with the same kinds of "
                "controls %.1f ms, ratio %.2f\n",
                std::getenv("QT_QPA_PLATFORM"), rounds, dosTools ? ", DOS tools beside it" : "",
                ours, median(empty), ours / median(empty), median(controls),
                ours / median(controls));
    return 0;
}
