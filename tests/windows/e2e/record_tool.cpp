// A stand-in for one of the three tools in the end-to-end tests of dunekite.exe. Each
// start appends one record to tools.log beside the stand-in and ends at once:
//   tool=<its file name>
//   cmd=<the command line exactly as the process received it>
//   show=<STARTF_USESHOWWINDOW given: 0 or 1> <wShowWindow>
//   long=<GetLongPathNameA of each blank-separated argument, or "-" when it has none>
//   longw=<the same from GetLongPathNameW, in UTF-8: names outside the ANSI code page>
//   --
// Short names are checked by mapping them back: two spellings of one file share a long form.
#include <windows.h>

#include <string>

namespace {

std::string moduleDirectory(std::string& fileName)
{
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string full(path, length);
    const std::size_t slash = full.find_last_of('\\');
    fileName = full.substr(slash + 1);
    return full.substr(0, slash);
}

std::string longForm(const std::string& path)
{
    char buffer[4 * MAX_PATH] = {};
    const DWORD length = ::GetLongPathNameA(path.c_str(), buffer, sizeof buffer);
    return length == 0 || length >= sizeof buffer ? std::string("-") : std::string(buffer, length);
}

std::string longFormWide(const std::string& path)
{
    wchar_t wide[4 * MAX_PATH] = {};
    if (::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, 4 * MAX_PATH) == 0)
        return "-";
    wchar_t buffer[4 * MAX_PATH] = {};
    const DWORD length = ::GetLongPathNameW(wide, buffer, 4 * MAX_PATH);
    if (length == 0 || length >= 4 * MAX_PATH)
        return "-";
    char utf8[16 * MAX_PATH] = {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), utf8,
                                           sizeof utf8, nullptr, nullptr);
    return size <= 0 ? std::string("-") : std::string(utf8, static_cast<std::size_t>(size));
}

// The arguments after the program's name, split at blanks: a short form holds none.
std::string longForms(const std::string& commandLine, std::string (*form)(const std::string&))
{
    std::string forms;
    std::size_t at = commandLine.find(' ');
    while (at != std::string::npos) {
        const std::size_t start = at + 1;
        at = commandLine.find(' ', start);
        const std::string item =
            commandLine.substr(start, at == std::string::npos ? at : at - start);
        if (!item.empty())
            forms += (forms.empty() ? "" : " ") + form(item);
    }
    return forms;
}

} // namespace

int main()
{
    std::string fileName;
    const std::string directory = moduleDirectory(fileName);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoA(&startup);
    const std::string commandLine = ::GetCommandLineA();
    const std::string record =
        "tool=" + fileName + "\ncmd=" + commandLine +
        "\nshow=" + ((startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? "1 " : "0 ") +
        std::to_string(startup.wShowWindow) + "\nlong=" + longForms(commandLine, longForm) +
        "\nlongw=" + longForms(commandLine, longFormWide) + "\n--\n";

    // Appends are whole records: two tools started at once never interleave their lines.
    const std::string log = directory + "\\tools.log";
    HANDLE file = ::CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL ok =
        ::WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == record.size() ? 0 : 1;
}
