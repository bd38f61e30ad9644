// A stand-in for a tool that DuneKite starts. It records how it was started, then waits
// for its starter to release it, so that the test sees that the start did not wait for
// it to end.
//
// DUNEKITE_STAND_IN_DIR names the directory of its three files:
//   long_paths.txt  for each blank-separated item of the command line after the
//                program's name, one line: the item's long path, or for an item that
//                names no file, its directory's long path, a backslash and its last
//                component; empty when neither exists (written before record.txt);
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

std::string longPathOf(const std::string& path)
{
    char buffer[MAX_PATH * 4] = {};
    const DWORD length = ::GetLongPathNameA(path.c_str(), buffer, sizeof buffer);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

std::string longForm(const std::string& item)
{
    std::string whole = longPathOf(item);
    if (!whole.empty())
        return whole;
    const std::size_t cut = item.find_last_of('\\');
    if (cut == std::string::npos)
        return {};
    const std::string directory = longPathOf(item.substr(0, cut));
    return directory.empty() ? std::string() : directory + item.substr(cut);
}

std::string longForms(const std::string& commandLine)
{
    std::string lines;
    std::size_t start = commandLine.find(' ');
    while (start != std::string::npos && start < commandLine.size()) {
        std::size_t end = commandLine.find(' ', start + 1);
        const std::string item = commandLine.substr(
            start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        if (!item.empty())
            lines += longForm(item) + "\n";
        start = end;
    }
    return lines;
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
    writeAtomically(directory, "long_paths.txt", longForms(::GetCommandLineA()));
    writeAtomically(directory, "record.txt",
                    std::string(::GetCommandLineA()) + "\n" + (showWindowGiven ? "1" : "0") + "\n" +
                        std::to_string(startup.wShowWindow));

    writeAtomically(directory, "outcome.txt",
                    waitForRelease(directory) ? "released" : "not released");
    return 0;
}
