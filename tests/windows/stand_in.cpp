// A stand-in for a tool that DuneKite starts. It records how it was started, then waits
// for its starter to release it, so that the test sees that the start did not wait for
// it to end.
//
// DUNEKITE_STAND_IN_DIR names the directory of its three files:
//   record.txt   the command line as the process received it, a line feed, the
//                STARTF_USESHOWWINDOW flag (0 or 1), a line feed, and wShowWindow;
//   release      made by the test once the start has returned;
//   outcome.txt  "released" when release came, "not released" when it never did.
#include <windows.h>

#include <fstream>
#include <string>

namespace {

constexpr int kReleaseWaitMs = 30000;
constexpr int kPollMs = 50;

void writeAtomically(const std::string& directory, const std::string& name,
                     const std::string& content)
{
    const std::string path = directory + "\\" + name;
    const std::string partial = path + ".part";
    {
        std::ofstream file(partial, std::ios::binary);
        file << content;
    }
    ::MoveFileExA(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

bool waitForRelease(const std::string& directory)
{
    const std::string release = directory + "\\release";
    for (int waited = 0; waited < kReleaseWaitMs; waited += kPollMs) {
        if (::GetFileAttributesA(release.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        ::Sleep(kPollMs);
    }
    return false;
}

} // namespace

int main()
{
    char directory[MAX_PATH] = {};
    if (::GetEnvironmentVariableA("DUNEKITE_STAND_IN_DIR", directory, MAX_PATH) == 0)
        return 2;

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoA(&startup);
    const bool showWindowGiven = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0;
    writeAtomically(directory, "record.txt",
                    std::string(::GetCommandLineA()) + "\n" + (showWindowGiven ? "1" : "0") + "\n" +
                        std::to_string(startup.wShowWindow));

    writeAtomically(directory, "outcome.txt",
                    waitForRelease(directory) ? "released" : "not released");
    return 0;
}
