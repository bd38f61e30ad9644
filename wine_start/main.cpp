// dunekite-wine-start.exe --serve: run by Wine for the Linux program, to start tools that
// are Windows programs as the Windows program would. The Linux program starts it at its
// first click on such a tool and hands it one request a line on its standard input for
// every click (host/wine_start_items.h): the tool file, the tool's name and what the click
// built its command line from. For each it asks Wine for the Windows short names of the
// Linux paths, builds the command line with the launcher's own code and starts the tool
// with CreateProcessA, window style 1. Nobody waits for it, so it answers nothing: a
// request it cannot serve is passed over. It ends at the end of its input, which comes
// when the Linux program closes the pipe or ends.
#include "os.h"
#include "wine_command.h"
#include "wine_paths.h"
#include "wine_start_items.h"

#include <windows.h>

#include <exception>
#include <string>

namespace {

void serve(const std::string& request)
{
    try {
        const dk::WineStart start = dk::parseWineStartRequest(request);
        const dk::WineNames wine{dk::wine::shortPathName, dk::wine::dosPath};
        dk::os::startProcess(dk::windowsToolCommand(start, wine), dk::kShowNormal);
    } catch (const std::exception&) {
    }
}

// Wine gives a started process our standard input as its own: a tool must read nothing
// of the requests, nor hold the pipe open after we are gone, so it gets /dev/null.
void giveToolsNoInput()
{
    const std::string nullDevice = dk::wine::dosPath("/dev/null");
    const HANDLE nothing =
        ::CreateFileA(nullDevice.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
    ::SetStdHandle(STD_INPUT_HANDLE, nothing);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 || std::string(argv[1]) != "--serve")
        return 2;
    const HANDLE requests = ::GetStdHandle(STD_INPUT_HANDLE);
    giveToolsNoInput();
    dk::WineStartLines lines;
    char piece[4096];
    DWORD got = 0;
    while (::ReadFile(requests, piece, sizeof piece, &got, nullptr) && got > 0) {
        for (const std::string& request : lines.take(piece, got))
            serve(request);
    }
    return 0;
}
