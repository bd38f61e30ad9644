#include "host/os_entries.h"
#include "host/os_host.h"
#include "host/paths.h"
#include "host/posix/errno_text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mntent.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

namespace dk::os {

namespace {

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
template <typename Entry> bool isDirectoryEntry(int directoryFd, const Entry* entry)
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

constexpr std::size_t kBatchBytes = 64 * 1024;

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

// getdents64 rather than readdir: the caller hears where each of the system's batches ends,
// so that what a slow file system gave already goes out before the next batch is waited for.
void forEachTypedEntry(const std::string& directory,
                       const std::function<void(std::string_view, bool)>& take,
                       const std::function<void()>& batchEnded)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw HostError(errnoText("cannot read " + directory, errno));
    struct Closing
    {
        int fd;
        ~Closing() { ::close(fd); }
    } closing{fd};
    const std::unique_ptr<char[]> buffer(new char[kBatchBytes]);
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer.get(), kBatchBytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw HostError(errnoText("cannot read " + directory, errno));
        if (got == 0)
            return;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + at);
            at += entry->d_reclen;
            if (entry->d_name[0] == '.')
                continue; // hidden, and "." and ".."
            take(entry->d_name, isDirectoryEntry(fd, entry));
        }
        batchEnded();
    }
}

void announceRunning() {}

WorkingDirectory currentDirectory()
{
    std::string buffer(256, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return {std::nullopt, errnoText("cannot read the working directory", errno)};
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return {std::move(buffer), {}};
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

namespace dk {

std::optional<std::string> OsHost::shortPathName(const std::string& longPath)
{
    struct stat info
    {
    };
    if (longPath.empty() || ::stat(longPath.c_str(), &info) != 0)
        return std::nullopt;
    return longPath;
}

std::vector<std::string> OsHost::drives()
{
    // The C library reads the table and undoes the kernel's escapes of blanks, tabs, line
    // ends and backslashes in mount points. (An input stream would also do, but sets up the
    // C++ locales for it, a cost at every start.)
    std::set<std::string> found;
    if (FILE* table = ::setmntent("/proc/self/mounts", "r")) {
        struct mntent entry
        {
        };
        // Room for the device, the mount point and the type at their longest; the options
        // after them may be cut off, which they are not read for.
        constexpr int kLineRoom = 3 * PATH_MAX;
        const std::unique_ptr<char[]> strings(new char[kLineRoom]);
        while (::getmntent_r(table, &entry, strings.get(), kLineRoom))
            if (!os::isPseudoFileSystem(entry.mnt_type, entry.mnt_dir))
                found.insert(entry.mnt_dir);
        ::endmntent(table);
    }
    found.erase("/");
    std::vector<std::string> list = {"/"};
    list.insert(list.end(), found.begin(), found.end());
    return list;
}

std::string OsHost::driveRoot(const std::string& driveText)
{
    return paths::withoutTrailingSeparator(driveText);
}

os::WorkingDirectory OsHost::currentDirectory()
{
    return os::currentDirectory();
}

bool OsHost::isDirectory(const std::string& path)
{
    struct stat info
    {
    };
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace dk
