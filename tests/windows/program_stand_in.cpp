// A stand-in for dunekite.exe in the installer's tests: packed and installed like the
// program, it records where it was started, so that a test sees the Start Menu
// shortcut run it in the install folder.
//
// DUNEKITE_RAN_RECORD names the file to write: the program's own path, a line feed, and
// the working directory it was started in.
#include <windows.h>

#include <fstream>
#include <string>

int main()
{
    char record[MAX_PATH] = {};
    if (::GetEnvironmentVariableA("DUNEKITE_RAN_RECORD", record, MAX_PATH) == 0)
        return 2;
    char program[MAX_PATH] = {};
    char workingDirectory[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    ::GetCurrentDirectoryA(MAX_PATH, workingDirectory);

    const std::string partial = std::string(record) + ".part";
    {
        std::ofstream file(partial, std::ios::binary);
        file << program << "\n" << workingDirectory << "\n";
    }
    return ::MoveFileExA(partial.c_str(), record, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
