#include "app/main_window.h"
#include "app/no_display.h"
#include "app/program_options.h"
#include "app/start_reads.h"
#include "host/font_configuration.h"
#include "host/fs_helper.h"
#include "host/os.h"
#include "host/shielded_host.h"
#include "host/start_up.h"

#include <QApplication>

#include <cstdio>
#include <optional>
#include <string>

int main(int argc, char* argv[])
{
    // A remover of a DOSBox's folder (Windows) is no window: nothing of Qt's starts for it.
    if (const std::optional<int> status =
            dk::os::serveAsRemover(dk::os::programArguments(argc, argv)))
        return *status;
    // Answered before any window or display is looked for, as a GNU program answers them.
    if (const std::optional<std::string> answer =
            dk::optionAnswer(dk::os::programArguments(argc, argv))) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // While the program has one thread (fs_helper.h); the start's own reads are answered
    // while Qt starts.
    dk::fshelper::startMaker();
    dk::askStartReadsAhead();
    dk::FontConfigurationLoad fonts;
    dk::NoDisplayExit noDisplay;
    QApplication app(argc, argv);
    noDisplay.end();
    QApplication::setApplicationName(QStringLiteral("DuneKite"));
    // Ties the window to its launcher, the installed io.github.dunekite.dunekite.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.dunekite.dunekite"));

    dk::ShieldedHost host;
    // The installer waits for this copy to end before it replaces or removes it.
    dk::os::announceRunning();
    fonts.wait();
    dk::MainWindow window(host);
    // Taken from argv after Qt has removed its own options, before any decoding.
    window.load(dk::withoutOptionsEnd(dk::os::programArguments(argc, argv)));
    window.show();
    return app.exec();
}
