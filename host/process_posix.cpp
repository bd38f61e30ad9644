#include "errno_text.h"
#include "os_entries.h"
#include "os_host.h"
#include "os_start_posix.h"
#include "paths.h"
#include "process_start.h"
#include "wine_start.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dk::os {

namespace {

// A file the start can run: an executable regular file, or a Windows program, which goes
// through Wine and so needs only to be readable (files unpacked from a Windows archive
// seldom have the executable bit).
bool isStartableFile(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (::access(path.c_str(), X_OK) == 0)
        return true;
    return ::access(path.c_str(), R_OK) == 0 && wine::isWindowsProgram(path);
}

// The working directory, or empty text when there is none: it may have been deleted
// under us, or before we started.
std::string workingDirectoryIfAny()
{
    try {
        return currentDirectory();
    } catch (const HostError&) {
        return {};
    }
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

std::string firstIn(const std::vector<std::string>& places, const std::string& program,
                    bool (*fits)(const std::string& path))
{
    for (const std::string& place : places) {
        if (place.empty())
            continue;
        const std::string candidate = paths::join(place, program);
        if (fits(candidate))
            return candidate;
    }
    return {};
}

// Tools are named without a directory and expected beside DuneKite; the working
// directory and PATH come after, so that an installed DuneKite finds them too. Without
// a working directory that step is skipped.
std::string findProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return isStartableFile(program) ? program : std::string();
    std::vector<std::string> places = {process::ownDirectory(), workingDirectoryIfAny()};
    for (std::string& place : pathPlaces())
        places.push_back(std::move(place));
    return firstIn(places, program, isStartableFile);
}

bool isExecutableFile(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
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
    return firstIn(pathPlaces(), program, isExecutableFile);
}

} // namespace dk::os

namespace dk {

void OsHost::startProcess(const ProcessCommand& command, int /*windowStyle: no meaning here*/)
{
    const std::string program = os::findProgram(command.program);
    if (program.empty())
        throw HostError("cannot find " + command.program);

    // Only Wine's helper can start it, from the request the launcher builds.
    if (wine::isWindowsProgram(program))
        throw HostError("cannot start " + command.program + ": a Windows program");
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

std::string OsHost::findProgram(const std::string& program)
{
    return os::findProgram(program);
}

bool OsHost::startsThroughWine(const std::string& file)
{
    return os::isStartableFile(file) && wine::isWindowsProgram(file);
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

void OsHost::prepareStarts(const std::vector<std::string>& programs)
{
    const std::string workingDirectory = os::workingDirectoryIfAny();
    // Through the host's own lookups, which a host may make where a hung folder on the way
    // cannot hold the program (ShieldedHost).
    for (const std::string& program : programs) {
        const std::string found = findProgram(program);
        if (!found.empty() && startsThroughWine(found)) {
            const std::string directory =
                workingDirectory.empty() ? found.substr(0, found.find_last_of('/') + 1) : "";
            wine::prepare(os::process::ownDirectory(), directory);
            return;
        }
    }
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
