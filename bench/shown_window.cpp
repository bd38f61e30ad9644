#include "shown_window.h"

#include "app/looks.h"
#include "app/main_window.h"
#include "app/no_display.h"
#include "app/start_reads.h"
#include "host/font_configuration.h"
#include "host/fs_helper.h"
#include "host/shielded_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QTimer>
#include <QWindow>

#include <cstring>
#include <memory>
#include <optional>

namespace dk::bench {

namespace {

// windowNamed searches only this list: a new kind needs an entry here as well as a case in
// wordFor.
constexpr StartWindow kWindows[] = {StartWindow::DuneKite, StartWindow::Empty,
                                    StartWindow::Controls};

} // namespace

const char* wordFor(StartWindow window)
{
    switch (window) {
    case StartWindow::DuneKite:
        return "--dunekite";
    case StartWindow::Empty:
        return "--empty";
    case StartWindow::Controls:
        return "--controls";
    }
    return "";
}

std::optional<StartWindow> windowNamed(const char* word)
{
    for (StartWindow window : kWindows)
        if (std::strcmp(word, wordFor(window)) == 0)
            return window;
    return std::nullopt;
}

int showWindow(int argc, char* argv[], StartWindow kind, const std::function<void()>& shown)
{
    // As DuneKite's main() does.
    if (kind == StartWindow::DuneKite) {
        fshelper::startMaker();
        askStartReadsAhead();
    }
    std::optional<FontConfigurationLoad> fonts;
    if (kind == StartWindow::DuneKite)
        fonts.emplace();
    std::optional<NoDisplayExit> noDisplay;
    if (kind == StartWindow::DuneKite)
        noDisplay.emplace();
    QApplication app(argc, argv);
    noDisplay.reset();
    ShieldedHost host;
    std::unique_ptr<QWidget> window;
    if (kind == StartWindow::DuneKite) {
        fonts->wait();
        auto* main = new MainWindow(host);
        main->load();
        window.reset(main);
    } else {
        window = std::make_unique<QWidget>();
        window->setFixedSize(385, 298);
    }
    if (kind == StartWindow::Controls) {
        for (int i = 0; i < 2; ++i)
            new QListView(window.get());
        for (int i = 0; i < 3; ++i)
            (new QComboBox(window.get()))->setEditable(i != 1);
        new QCheckBox(window.get());
        for (int i = 0; i < 6; ++i)
            new QWidget(window.get());
    }
    window->show();
    // Event by event until the window is exposed: no polling interval in the figure, and
    // asleep while waiting (processEvents with a time limit would spin instead). The timer
    // wakes the wait once when the window never shows.
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(10000);
    while (!window->windowHandle()->isExposed() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!window->windowHandle()->isExposed())
        return 1;
    if (shown)
        shown();
    return 0;
}

} // namespace dk::bench
