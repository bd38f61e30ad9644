// dunekite-wine-start.exe --serve: run by Wine for the Linux program, to start tools that
// are Windows programs as the Windows program would. The Linux program starts it at its
// first click on such a tool and hands it one request a line on its standard input for
// every click (launcher/wine_start_items.h): the tool file, the tool's name and what the click
// built its command line from. For each it asks Wine for the Windows short names of the
// Linux paths, builds the command line with the launcher's own code and starts the tool
// with CreateProcessA, window style 1. Before that it checks that Wine resolves every path
// it would hand over to the very file the Linux program meant: where two names differ only
// in case, Wine may take the other one. Then no tool starts, and it reports that request
// on its standard output, one line, for the Linux program to tell the user. Nobody waits
// for it: any other request it cannot serve is passed over. It ends at the end of its
// input, which comes when the Linux program closes the pipe or ends.
#include "host/os_host.h"
#include "host/windows/windows_api.h"
#include "host/wine_paths.h"
#include "launcher/wine_command.h"
#include "launcher/wine_start_items.h"

#include <exception>
#include <string>

namespace {

void report(HANDLE reports, const dk::WineRefusal& refusal)
{
    const std::string line = dk::wineRefusalReport(refusal);
    DWORD written = 0;
    ::WriteFile(reports, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void serve(const std::string& request, HANDLE reports)
{
    try {
        const dk::WineStart start = dk::parseWineStartRequest(request);
        const dk::WineNames wine{dk::wine::shortPathName, dk::wine::dosPath, dk::wine::unixPath};
        dk::OsHost().startProcess(dk::windowsToolCommand(start, wine), dk::WindowStyle::Normal);
    } catch (const dk::WineHandOverRefused& refused) {
        report(reports, refused.refusal);
    } catch (const std::exception&) {
    }
}

// Wine gives a started process our standard handles as its own: a tool must read nothing
// of the requests, write nothing into the reports, nor hold either pipe open after we are
// gone, so it gets /dev/null for both.
void giveToolsNoStandardHandles()
{
    const std::string nullDevice = dk::wine::dosPath("/dev/null");
    for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE}) {
        const HANDLE nothing = ::CreateFileA(
            nullDevice.c_str(), which == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        ::SetStdHandle(which, nothing);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 || std::string(argv[1]) != "--serve")
        return 2;
    const HANDLE requests = ::GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE reports = ::GetStdHandle(STD_OUTPUT_HANDLE);
    giveToolsNoStandardHandles();
    dk::WineStartLines lines;
    char piece[4096];
    DWORD got = 0;
    while (::ReadFile(requests, piece, sizeof piece, &got, nullptr) && got > 0) {
        for (const std::string& request : lines.take(piece, got))
            serve(request, reports);
    }
    return 0;
}
