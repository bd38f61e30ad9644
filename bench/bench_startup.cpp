// Start-up to the window shown: DuneKite's window with its load sequence, against a bare
// Qt window of the same size, empty and holding the same kinds of controls. Each run is a
// process of its own, so all pay for starting Qt; the figure is from exec to the window
// being exposed, on the platform QT_QPA_PLATFORM names (offscreen when unset).
#include "main_window.h"
#include "qt_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QListView>
#include <QWindow>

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

enum class Window { DuneKite, Bare, Controls };

int showAndQuit(int argc, char* argv[], Window kind)
{
    QApplication app(argc, argv);
    dk::QtHost host;
    std::unique_ptr<QWidget> window;
    if (kind == Window::DuneKite) {
        auto* main = new dk::MainWindow(host);
        main->load();
        window.reset(main);
    } else {
        window = std::make_unique<QWidget>();
        window->setFixedSize(385, 298);
    }
    if (kind == Window::Controls) {
        for (int i = 0; i < 2; ++i)
            new QListView(window.get());
        for (int i = 0; i < 3; ++i)
            (new QComboBox(window.get()))->setEditable(i != 1);
        new QCheckBox(window.get());
        for (int i = 0; i < 6; ++i)
            new QWidget(window.get());
    }
    window->show();
    // Event by event until the window is exposed: no polling interval in the figure.
    QDeadlineTimer limit(10000);
    while (!window->windowHandle()->isExposed() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return window->windowHandle()->isExposed() ? 0 : 1;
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
        return showAndQuit(argc, argv, Window::DuneKite);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return showAndQuit(argc, argv, Window::Bare);
    if (argc > 1 && std::strcmp(argv[1], "--controls") == 0)
        return showAndQuit(argc, argv, Window::Controls);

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
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    std::vector<double> dunekite, bare, controls;
    runMilliseconds(self.c_str(), "--controls"); // warms the page cache for all three
    for (int round = 0; round < rounds; ++round) {
        dunekite.push_back(runMilliseconds(self.c_str(), "--dunekite"));
        bare.push_back(runMilliseconds(self.c_str(), "--bare"));
        controls.push_back(runMilliseconds(self.c_str(), "--controls"));
    }
    const double ours = median(dunekite);
    std::printf("start-up to window shown (%s, whole processes, median of %d): DuneKite %.1f ms; "
                "bare Qt window %.1f ms, ratio %.2f; bare window with the same kinds of "
                "controls %.1f ms, ratio %.2f\n",
                std::getenv("QT_QPA_PLATFORM"), rounds, ours, median(bare), ours / median(bare),
                median(controls), ours / median(controls));
    std::remove("dunekite.ini");
    rmdir(folder);
    return 0;
}
