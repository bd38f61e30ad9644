// Prints the drive list's entries as the program reads them, one a line, for the tests
// that choose a drive.
#include "host/os_host.h"

#include <cstdio>

int main()
{
    dk::OsHost host;
    for (const std::string& drive : host.drives())
        std::printf("%s\n", drive.c_str());
    return 0;
}
