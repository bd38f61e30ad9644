// dunekite-wine-start.exe: run by Wine for the Linux program, to start a tool that is a
// Windows program as the Windows program would. It receives the tool file, the tool's
// name and what the click built its command line from (host/wine_start_items.h), asks
// Wine for the Windows short names of the Linux paths, builds the command line with the
// launcher's own code and starts the tool with CreateProcessA, window style 1. It ends at
// once; nothing waits for it, so it reports nothing: the exit code alone says whether the
// tool was started.
#include "os.h"
#include "wine_command.h"
#include "wine_paths.h"
#include "wine_start_items.h"

#include <exception>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    try {
        const dk::WineStart start =
            dk::parseWineStartItems(std::vector<std::string>(argv + 1, argv + argc));
        const dk::WineNames wine{dk::wine::shortPathName, dk::wine::dosPath};
        dk::os::startProcess(dk::windowsToolCommand(start, wine), dk::kShowNormal);
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}
