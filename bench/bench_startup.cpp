// Start-up to the window shown: DuneKite's window with its load sequence, against a bare
// Qt window holding the same kinds of controls. Each run is a process of its own, so
// both pay for starting Qt; the figure is from exec to the window being exposed.
#include "main_window.h"
#include "qt_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

int showAndQuit(int argc, char* argv[], bool dunekite)
{
    QApplication app(argc, argv);
    dk::QtHost host;
    std::unique_ptr<QWidget> window;
    if (dunekite) {
        auto* main = new dk::MainWindow(host);
        main->load();
        window.reset(main);
    } else {
        window = std::make_unique<QWidget>();
        window->setFixedSize(385, 298);
        for (int i = 0; i < 2; ++i)
            new QListView(window.get());
        for (int i = 0; i < 3; ++i)
            (new QComboBox(window.get()))->setEditable(i != 1);
        new QCheckBox(window.get());
        for (int i = 0; i < 6; ++i)
            new QWidget(window.get());
    }
    window->show();
    return QTest::qWaitForWindowExposed(window.get()) ? 0 : 1;
}

double runMilliseconds(const char* self, const char* mode)
{
    char* items[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, items, environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--dunekite") == 0)
        return showAndQuit(argc, argv, true);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return showAndQuit(argc, argv, false);

    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // A working directory with a dunekite.ini, so no warning box stops the start.
    char folder[] = "/tmp/dk-startup-XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0)
        return 1;
    if (FILE* ini = std::fopen("dunekite.ini", "w")) {
        std::fputs("/tmp\n", ini);
        std::fclose(ini);
    }
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    std::vector<double> dunekite, bare;
    runMilliseconds(self.c_str(), "--bare"); // warms the page cache for both
    for (int round = 0; round < rounds; ++round) {
        dunekite.push_back(runMilliseconds(self.c_str(), "--dunekite"));
        bare.push_back(runMilliseconds(self.c_str(), "--bare"));
    }
    const double ours = median(dunekite);
    const double theirs = median(bare);
    std::printf("start-up to window shown: DuneKite %.1f ms, bare Qt window %.1f ms, ratio %.2f "
                "(median of %d, whole processes)\n",
                ours, theirs, ours / theirs, rounds);
    std::remove("dunekite.ini");
    rmdir(folder);
    return 0;
}
