#include "host/os_host.h"
#include "host/paths.h"
#include "host/posix/errno_text.h"
#include "host/process_spawn.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The private folder a program is started in (a DOS tool's DOSBox): made entry by entry,
// and removed once the program has ended by its watching process, with calls that are
// safe there (process_spawn.h). Every step goes from the folder down by descriptors that
// never follow a link, so that a link, or a link put in the place of a folder, is never
// gone through.
namespace dk::os {

namespace {

constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::vector<std::string> partsOf(const std::string& name)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// What is to be removed, laid out before the fork so that the removal allocates nothing:
// the folder, and each entry's parts, the last made first.
struct Removal
{
    struct Item
    {
        FolderEntry::Kind kind;
        std::vector<std::string> parts;
    };
    std::string folder;
    std::vector<Item> items;

    Removal(const std::string& folderPath, const std::vector<FolderEntry>& made)
        : folder(folderPath)
    {
        for (auto entry = made.rbegin(); entry != made.rend(); ++entry)
            items.push_back({entry->kind, partsOf(entry->name)});
    }
};

bool isOfKind(FolderEntry::Kind kind, mode_t mode)
{
    switch (kind) {
    case FolderEntry::Kind::folder:
        return S_ISDIR(mode);
    case FolderEntry::Kind::folderLink:
    case FolderEntry::Kind::fileLink:
        return S_ISLNK(mode);
    case FolderEntry::Kind::file:
        return S_ISREG(mode);
    }
    return false;
}

// The folder that holds an entry, opened from `top` without following a link; -1 when
// it is not there as a folder. `top` itself is handed back for an entry at the top.
int openParent(int top, const std::vector<std::string>& parts)
{
    int parent = top;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const int next = ::openat(parent, parts[i].c_str(), kOpenFolder);
        if (parent != top)
            ::close(parent);
        if (next < 0)
            return -1;
        parent = next;
    }
    return parent;
}

// Only async-signal-safe calls: it runs in the watching process after the fork.
void removeLaidOut(const void* context) noexcept
{
    const Removal& removal = *static_cast<const Removal*>(context);
    const int top = ::open(removal.folder.c_str(), kOpenFolder);
    if (top < 0)
        return;
    for (const Removal::Item& item : removal.items) {
        const int parent = openParent(top, item.parts);
        if (parent < 0)
            continue;
        const char* name = item.parts.back().c_str();
        struct stat info
        {
        };
        if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            isOfKind(item.kind, info.st_mode))
            ::unlinkat(parent, name, item.kind == FolderEntry::Kind::folder ? AT_REMOVEDIR : 0);
        if (parent != top)
            ::close(parent);
    }
    ::close(top);
    // Refused when something else is left in it: what a program wrote there stays.
    ::rmdir(removal.folder.c_str());
}

// 0, or the error number of why the file could not be written whole.
int writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// Makes the entry's last part in `parent`; 0, or the error number of why it could not.
int makeIn(int parent, const char* name, const FolderEntry& entry)
{
    switch (entry.kind) {
    case FolderEntry::Kind::folder:
        return ::mkdirat(parent, name, 0700) == 0 ? 0 : errno;
    case FolderEntry::Kind::folderLink:
    case FolderEntry::Kind::fileLink:
        return ::symlinkat(entry.content.c_str(), parent, name) == 0 ? 0 : errno;
    case FolderEntry::Kind::file:
        break;
    }
    const int fd =
        ::openat(parent, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = writeAll(fd, entry.content);
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

} // namespace

std::optional<int> serveAsRemover(const std::vector<std::string>& /*arguments*/)
{
    return std::nullopt;
}

} // namespace dk::os

namespace dk {

std::string OsHost::makePrivateFolder()
{
    const char* temporary = std::getenv("TMPDIR");
    for (const std::string place : {temporary != nullptr ? temporary : "", "/tmp"}) {
        if (place.empty())
            continue;
        std::string folder = paths::join(place, "dunekite-dosbox-XXXXXX");
        if (::mkdtemp(folder.data()) != nullptr)
            return folder;
    }
    throw HostError(os::errnoText("cannot make a private folder", errno));
}

std::string OsHost::makePrivateFolderIn(const std::string& parent)
{
    std::string folder = paths::join(parent, "DKXXXXXX");
    if (::mkdtemp(folder.data()) == nullptr)
        throw HostError(os::errnoText("cannot make a private folder in " + parent, errno));
    return folder;
}

void OsHost::makeEntry(const std::string& folder, const FolderEntry& entry)
{
    const std::vector<std::string> parts = os::partsOf(entry.name);
    const int top = ::open(folder.c_str(), os::kOpenFolder);
    const int parent = top < 0 ? -1 : os::openParent(top, parts);
    const int error = parent < 0 ? errno : os::makeIn(parent, parts.back().c_str(), entry);
    if (parent >= 0 && parent != top)
        ::close(parent);
    if (top >= 0)
        ::close(top);
    if (error != 0)
        throw HostError(os::errnoText("cannot make " + paths::join(folder, entry.name), error));
}

void OsHost::startInFolder(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder, const std::vector<FolderEntry>& made)
{
    std::vector<std::string> items = {program};
    items.insert(items.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& item : items)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    // The watcher's copy of it is what is removed; this one only has to outlive the fork.
    const os::Removal removal(folder, made);
    pid_t watcher = 0;
    const int error = os::process::spawnWatched(program.c_str(), argv.data(), folder.c_str(),
                                                os::removeLaidOut, &removal, watcher);
    if (error != 0)
        throw HostError(os::errnoText("cannot start " + program, error));
}

void OsHost::removeMade(const std::string& folder, const std::vector<FolderEntry>& made)
{
    const os::Removal removal(folder, made);
    os::removeLaidOut(&removal);
}

} // namespace dk
