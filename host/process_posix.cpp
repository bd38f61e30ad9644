#include "host/process_posix.h"
#include "host/os_entries.h"
#include "host/os_host.h"
#include "host/paths.h"
#include "host/posix/errno_text.h"
#include "host/process_spawn.h"
#include "host/wine_start.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dk::os {

namespace {

bool isRegularFile(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The working directory, or empty text when there is none: it may have been deleted
// under us, or before we started.
std::string workingDirectoryIfAny()
{
    return currentDirectory().path.value_or(std::string());
}

std::vector<std::string> pathPlaces()
{
    std::vector<std::string> places;
    if (const char* path = std::getenv("PATH")) {
        std::string list = path;
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            places.push_back(end > start ? list.substr(start, end - start) : ".");
            start = end + 1;
        }
    }
    return places;
}

// The first regular file of that name in the places, in order, that `fits` takes.
std::string firstIn(const std::vector<std::string>& places, const std::string& program,
                    const Host::ProgramFits& fits)
{
    for (const std::string& place : places) {
        if (place.empty())
            continue;
        const std::string candidate = paths::join(place, program);
        if (isRegularFile(candidate) && fits(candidate, ::access(candidate.c_str(), X_OK) == 0))
            return candidate;
    }
    return {};
}

// Tools are named without a directory and expected beside DuneKite; the working
// directory and PATH come after, so that an installed DuneKite finds them too. Without
// a working directory that step is skipped.
std::string findProgram(const std::string& program, const Host::ProgramFits& fits)
{
    if (program.find('/') != std::string::npos)
        return isRegularFile(program) && fits(program, ::access(program.c_str(), X_OK) == 0)
                   ? program
                   : std::string();
    std::vector<std::string> places = {process::ownDirectory(), workingDirectoryIfAny()};
    for (std::string& place : pathPlaces())
        places.push_back(std::move(place));
    return firstIn(places, program, fits);
}

bool onlyExecutable(const std::string& /*file*/, bool executable)
{
    return executable;
}

} // namespace

pid_t startDetached(const std::string& file, std::vector<std::string> items, int input,
                    const std::string& directory, int output, int error, int* ended)
{
    std::vector<char*> argv;
    for (std::string& item : items)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    // The program runs in a session of its own, reading nothing from us unless told to,
    // and starts with the signals as a shell would give them: none blocked (the calling
    // thread's mask is not handed on) and every one at its default action, also those
    // this program ignores.
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    if (input >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    else
        ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    if (error >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, error, STDERR_FILENO);
    if (!directory.empty())
        ::posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    ::posix_spawnattr_init(&attributes);
    sigset_t none, all;
    ::sigemptyset(&none);
    ::sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes,
                               POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t started = 0;
    const int failure =
        process::spawnDetached(file.c_str(), argv.data(), &actions, &attributes, started, ended);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        throw HostError(errnoText("cannot start " + file, failure));
    return started;
}

std::string findOnPath(const std::string& program)
{
    return firstIn(pathPlaces(), program, onlyExecutable);
}

} // namespace dk::os

namespace dk {

void OsHost::startProcess(const ProcessCommand& command, WindowStyle /*no meaning here*/)
{
    // Only what this host runs itself: the launcher sends the programs of other systems to
    // Wine or DOSBox, which need not be executable.
    const std::string program = os::findProgram(command.program, os::onlyExecutable);
    if (program.empty())
        throw HostError("cannot find " + command.program);
    // A tool started in a deleted directory could open nothing relative to it: it works
    // in the directory it was found in instead.
    std::string directory;
    if (os::workingDirectoryIfAny().empty())
        directory = program.substr(0, program.find_last_of('/') + 1);
    std::vector<std::string> items = {command.program};
    for (const std::string& argument : command.arguments)
        if (!argument.empty())
            items.push_back(argument);
    os::startDetached(program, std::move(items), -1, directory);
}

std::string OsHost::findProgram(const std::string& program, const ProgramFits& fits)
{
    return os::findProgram(program, fits);
}

std::optional<FileStart> OsHost::readFileStart(const std::string& file, std::size_t most)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    FileStart start;
    bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (read) {
        start.size = static_cast<std::uint64_t>(info.st_size);
        start.bytes.resize(most);
        std::size_t got = 0;
        while (read && got < most) {
            const ssize_t piece = ::read(fd, start.bytes.data() + got, most - got);
            if (piece > 0)
                got += static_cast<std::size_t>(piece);
            else if (piece == 0)
                break;
            else if (errno != EINTR)
                read = false;
        }
        start.bytes.resize(got);
    }
    ::close(fd);
    if (!read)
        return std::nullopt;
    return start;
}

bool OsHost::windowsProgramsNeedWine()
{
    return true;
}

bool OsHost::wineHas32BitPart()
{
    return wine::hasWin32Part();
}

void OsHost::sendWineRequest(const std::string& tool, const std::string& toolFile,
                             const std::string& request)
{
    // A helper started in a deleted directory works in the tool's folder instead.
    std::string directory;
    if (os::workingDirectoryIfAny().empty())
        directory = toolFile.substr(0, toolFile.find_last_of('/') + 1);
    wine::sendRequest(tool, request, os::process::ownDirectory(), directory);
}

void OsHost::prepareWineStart(std::function<std::string()> wineTool)
{
    const std::string found = wineTool ? wineTool() : std::string();
    if (found.empty())
        return;
    const std::string directory = os::workingDirectoryIfAny().empty()
                                      ? found.substr(0, found.find_last_of('/') + 1)
                                      : std::string();
    wine::prepare(os::process::ownDirectory(), directory);
}

// The names DOSBox goes by, in the order looked for: Debian's DOSBox, then DOSBox-X and
// DOSBox Staging, which users build or install themselves.
std::optional<DosBox> OsHost::findDosBox()
{
    for (const char* name : {"dosbox", "dosbox-x", "dosbox-staging"}) {
        DosBox found{os::findOnPath(name), false};
        if (found.program.empty())
            continue;
        // DOSBox 0.74 keeps its user's settings in ~/.dosbox, and writes its defaults there
        // when asked for them and there are none; the others keep theirs where their own
        // documentation says, which they read when asked.
        const char* home = std::getenv("HOME");
        found.userSettings = std::string(name) != "dosbox" ||
                             (home != nullptr && *home != '\0' &&
                              os::isRegularFile(paths::join(home, ".dosbox/dosbox-0.74-3.conf")));
        return found;
    }
    return std::nullopt;
}

std::vector<OsHost::StartWatch> OsHost::startWatches()
{
    return {{wine::reportDescriptor(), false},
            {wine::wordsDescriptor(), false},
            {wine::endDescriptor(), false},
            {wine::waitingDescriptor(), true}};
}

OsHost::StartNews OsHost::takeStartNews()
{
    wine::HelperNews news = wine::takeNews();
    return {std::move(news.reports), std::move(news.failure)};
}

} // namespace dk
