// A stand-in for Zembrot's tools in DuneKite's demo and end-to-end tests, copied as sv.exe,
// bgmapper.exe and tmv.exe. It shows in a window what it was started with, or, when
// DUNEKITE_STAND_IN_LOG names a file, appends that to the file and ends at once.
#include "demo/stand_in_window.h"
#include "demo/start_record.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>

namespace {

std::string workingDirectory()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> arguments(argv, argv + argc);
    const char* log = std::getenv(dk::stand_in::kLogVariable);
    if (log != nullptr && *log != '\0') {
        const std::string record = dk::stand_in::startRecord(arguments, workingDirectory());
        return dk::stand_in::appendToFile(log, record) ? 0 : 1;
    }

    // Qt reads options such as -style from its arguments; the tool's arguments are shown,
    // never obeyed, so Qt sees only the program name.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    dk::StandInWindow window(arguments, workingDirectory());
    window.show();
    return app.exec();
}
