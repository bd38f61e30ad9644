// A stand-in for dunekite.exe in the installer's tests: packed and installed like the
// program, it records where it was started, so that a test sees the Start Menu
// shortcut run it in the install folder, and it marks itself as a running DuneKite as the
// program does.
//
// DUNEKITE_RAN_RECORD names the file to write: the program's own path, a line feed, and
// the working directory it was started in. When DUNEKITE_HOLD_UNTIL names a file, the
// stand-in keeps running until that file exists (two minutes at most), as a DuneKite the
// user has left open.
#include "host/os.h"

#include <windows.h>

#include <fstream>
#include <string>

namespace {

std::string environment(const char* name)
{
    char value[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableA(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(value, length) : std::string();
}

void holdUntil(const std::string& file)
{
    for (int waited = 0; waited < 1200; ++waited) {
        if (::GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES)
            return;
        ::Sleep(100);
    }
}

} // namespace

int main()
{
    dk::os::announceRunning();
    const std::string record = environment("DUNEKITE_RAN_RECORD");
    if (record.empty())
        return 2;
    char program[MAX_PATH] = {};
    char workingDirectory[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    ::GetCurrentDirectoryA(MAX_PATH, workingDirectory);

    const std::string partial = record + ".part";
    {
        std::ofstream file(partial, std::ios::binary);
        file << program << "\n" << workingDirectory << "\n";
    }
    if (!::MoveFileExA(partial.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 1;
    const std::string hold = environment("DUNEKITE_HOLD_UNTIL");
    if (!hold.empty())
        holdUntil(hold);
    return 0;
}
