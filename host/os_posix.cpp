#include "os.h"
#include "os_entries.h"
#include "os_start_posix.h"
#include "paths.h"
#include "wine_start.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sched.h>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

extern char** environ;

namespace dk::os {

namespace {

std::string errnoText(const std::string& what, int error)
{
    return what + ": " + std::strerror(error);
}

bool isExecutableFile(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string ownDirectory()
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0)
        return {};
    buffer.resize(static_cast<std::size_t>(length));
    const std::size_t cut = buffer.find_last_of('/');
    return cut == 0 ? "/" : buffer.substr(0, cut);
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

// Tools are named without a directory and expected beside DuneKite; the working
// directory and PATH come after, so that an installed DuneKite finds them too. Without
// a working directory that step is skipped.
std::string findProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return isExecutableFile(program) ? program : std::string();
    std::vector<std::string> places = {ownDirectory(), workingDirectoryIfAny()};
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
    for (const std::string& place : places) {
        if (place.empty())
            continue;
        const std::string candidate = paths::join(place, program);
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

// /proc/mounts writes blanks and a few other bytes of mount points as \ooo.
std::string unescapeMountPoint(const std::string& field)
{
    auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Kernel and runtime file systems hold no ROMs; a tmpfs the user mounted elsewhere
// (/tmp, /media/...) may, so it stays.
bool isPseudoFileSystem(const std::string& type, const std::string& mountPoint)
{
    static const std::set<std::string> pseudo = {
        "proc",       "sysfs",   "cgroup",  "cgroup2",   "devtmpfs",        "devpts",
        "securityfs", "debugfs", "tracefs", "configfs",  "fusectl",         "mqueue",
        "hugetlbfs",  "pstore",  "bpf",     "autofs",    "binfmt_misc",     "efivarfs",
        "rpc_pipefs", "nsfs",    "ramfs",   "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal"};
    if (pseudo.count(type) > 0)
        return true;
    for (const std::string prefix : {"/proc", "/sys", "/dev", "/run"}) {
        if (mountPoint == prefix || mountPoint.rfind(prefix + "/", 0) == 0)
            return true;
    }
    return false;
}

// d_type spares a stat per entry on the file systems that fill it; the rest, and links,
// are asked.
bool isDirectoryEntry(int directoryFd, const dirent* entry)
{
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return false;
    struct stat info
    {
    };
    return ::fstatat(directoryFd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

// What the middle process of a tool start shares with us: it runs in our memory.
struct ToolStart
{
    const char* program;
    char* const* argv;
    const posix_spawn_file_actions_t* actions;
    const posix_spawnattr_t* attributes;
    int error = 0;     // written by the middle process, read once it is gone
    pid_t started = 0; // likewise
};

// The middle process: spawns the tool and ends at once; posix_spawn returns when the tool
// has been exec'd, or with the reason it could not be. Left uninstrumented: it runs on a
// stack of its own that the address sanitizer knows nothing of.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize_address))
#endif
int spawnFromMiddle(void* data)
{
    auto* start = static_cast<ToolStart*>(data);
    // posix_spawnp: a found tool is a path, which it runs as it is; "wine" is looked up on
    // PATH.
    start->error = ::posix_spawnp(&start->started, start->program, start->actions,
                                  start->attributes, start->argv, environ);
    ::_exit(0);
}

} // namespace

void forEachEntry(const std::string& directory, bool wantDirectories,
                  const std::function<void(std::string_view)>& take)
{
    DIR* handle = ::opendir(directory.c_str());
    if (handle == nullptr)
        throw HostError(errnoText("cannot read " + directory, errno));
    std::unique_ptr<DIR, int (*)(DIR*)> closer(handle, ::closedir);
    const int fd = ::dirfd(handle);
    for (;;) {
        // readdir ends the listing and fails the same way; only errno tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(handle);
        if (entry == nullptr)
            break;
        if (entry->d_name[0] == '.')
            continue; // hidden, and "." and ".."
        if (isDirectoryEntry(fd, entry) == wantDirectories)
            take(entry->d_name);
    }
    if (errno != 0)
        throw HostError(errnoText("cannot read " + directory, errno));
}

unsigned long shortPathName(const char* longPath, char* buffer, unsigned long capacity)
{
    struct stat info
    {
    };
    if (longPath == nullptr || ::stat(longPath, &info) != 0)
        return 0;
    const std::size_t length = std::strlen(longPath);
    if (length + 1 > capacity)
        return static_cast<unsigned long>(length + 1);
    std::memcpy(buffer, longPath, length + 1);
    return static_cast<unsigned long>(length);
}

pid_t startDetached(const std::string& file, std::vector<std::string> items, int input,
                    const std::string& directory)
{
    std::vector<char*> argv;
    for (std::string& item : items)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    // The program runs in a session of its own, reading nothing from us unless told to.
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    if (input >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    else
        ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!directory.empty())
        ::posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    ToolStart start{file.c_str(), argv.data(), &actions, &attributes};

    // A double start: the middle process starts the program and ends at once, so the
    // program is reparented to init, outlives DuneKite, is waited for by nobody and never
    // lingers as a zombie of ours. The middle process shares our memory and we stand
    // still until it is gone (CLONE_VFORK): no copy of a big process's page tables,
    // which a plain fork would pay for on every click.
    alignas(16) static thread_local char stack[64 * 1024];
    const pid_t middle =
        ::clone(spawnFromMiddle, stack + sizeof stack, CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    const int cloneError = errno;
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (middle < 0)
        throw HostError(errnoText("cannot start " + file, cloneError));
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (start.error != 0)
        throw HostError(errnoText("cannot start " + file, start.error));
    return start.started;
}

void startProcess(const ProcessCommand& command, int /*windowStyle: no meaning here*/)
{
    const std::string program = findProgram(command.program);
    if (program.empty())
        throw HostError("cannot find " + command.program);

    // A tool started in a deleted directory could open nothing relative to it: it works
    // in the directory it was found in instead.
    std::string directory;
    if (workingDirectoryIfAny().empty())
        directory = program.substr(0, program.find_last_of('/') + 1);
    if (wine::isWindowsProgram(program)) {
        wine::startTool(program, command, ownDirectory(), directory);
        return;
    }
    std::vector<std::string> items = {command.program};
    for (const std::string& argument : command.arguments)
        if (!argument.empty())
            items.push_back(argument);
    startDetached(program, std::move(items), -1, directory);
}

std::vector<std::string> drives()
{
    std::ifstream mounts("/proc/self/mounts");
    std::set<std::string> found;
    std::string device, mountPoint, type, rest;
    while (mounts >> device >> mountPoint >> type) {
        std::getline(mounts, rest);
        const std::string point = unescapeMountPoint(mountPoint);
        if (!isPseudoFileSystem(type, point))
            found.insert(point);
    }
    found.erase("/");
    std::vector<std::string> list = {"/"};
    list.insert(list.end(), found.begin(), found.end());
    return list;
}

std::string driveRoot(const std::string& driveText)
{
    return paths::withoutTrailingSeparator(driveText);
}

std::string currentDirectory()
{
    std::string buffer(256, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            throw HostError(errnoText("cannot read the working directory", errno));
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

bool isDirectory(const std::string& path)
{
    struct stat info
    {
    };
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

InputFile::InputFile(const std::string& name) : m_name(name)
{
    // Without O_NONBLOCK a FIFO would wait here for a writer; O_NOCTTY keeps a terminal
    // from becoming ours.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw HostError(errnoText("cannot open " + name, errno));
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw HostError("cannot open " + name + ": not a regular file");
    }
    m_handle = fd;
}

InputFile::~InputFile()
{
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
}

std::size_t InputFile::read(char* buffer, std::size_t capacity)
{
    if (m_handle < 0)
        throw HostError("cannot read " + m_name + ": closed");
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(m_handle), buffer, capacity);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw HostError(errnoText("cannot read " + m_name, errno));
    }
}

void InputFile::close()
{
    if (m_handle < 0)
        return;
    const int fd = static_cast<int>(m_handle);
    m_handle = -1;
    if (::close(fd) != 0 && errno != EINTR)
        throw HostError(errnoText("cannot close " + m_name, errno));
}

} // namespace dk::os
