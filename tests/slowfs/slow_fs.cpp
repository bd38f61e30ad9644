// A FUSE file system for the tests: a read-only view of a source folder whose every
// operation first waits, a set time or for as long as a hold file exists, as a network share
// that went away or a disk that sleeps. Each operation is counted, by name, in a log.
//
//   slow_fs SOURCE MOUNTPOINT --delay-ms N [--hold FILE] [--log FILE] [fuse options]
//
// The hold file lies outside the mount: while it exists, every operation waits; removing it
// releases them all. The log gets one line per operation, written before its wait, so that a
// test can tell that an operation has reached the file system and is being held.
#define FUSE_USE_VERSION 35

#include <fuse.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string source;
std::string holdFile;
std::FILE* logFile = nullptr;
std::mutex logLock;
long delayMillis = 0;

std::string real(const char* path)
{
    return source + path;
}

void arrive(const char* operation, const char* path)
{
    if (logFile != nullptr) {
        const std::lock_guard<std::mutex> lock(logLock);
        std::fprintf(logFile, "%s %s\n", operation, path);
        std::fflush(logFile);
    }
    if (delayMillis > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMillis));
    while (!holdFile.empty() && ::access(holdFile.c_str(), F_OK) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

int fsGetattr(const char* path, struct stat* info, fuse_file_info* /*file*/)
{
    arrive("getattr", path);
    return ::lstat(real(path).c_str(), info) == 0 ? 0 : -errno;
}

int fsAccess(const char* path, int mode)
{
    arrive("access", path);
    return ::access(real(path).c_str(), mode) == 0 ? 0 : -errno;
}

int fsOpendir(const char* path, fuse_file_info* /*file*/)
{
    arrive("opendir", path);
    DIR* handle = ::opendir(real(path).c_str());
    if (handle == nullptr)
        return -errno;
    ::closedir(handle);
    return 0;
}

int fsReaddir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t /*offset*/,
              fuse_file_info* /*file*/, fuse_readdir_flags /*flags*/)
{
    arrive("readdir", path);
    DIR* handle = ::opendir(real(path).c_str());
    if (handle == nullptr)
        return -errno;
    while (const dirent* entry = ::readdir(handle)) {
        struct stat info
        {
        };
        info.st_ino = entry->d_ino;
        info.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &info, 0, static_cast<fuse_fill_dir_flags>(0)) != 0)
            break;
    }
    ::closedir(handle);
    return 0;
}

int fsReleasedir(const char* path, fuse_file_info* /*file*/)
{
    arrive("releasedir", path);
    return 0;
}

int fsOpen(const char* path, fuse_file_info* file)
{
    arrive("open", path);
    if ((file->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    const int fd = ::open(real(path).c_str(), O_RDONLY);
    if (fd < 0)
        return -errno;
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

int fsRead(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* file)
{
    arrive("read", path);
    const ssize_t got = ::pread(static_cast<int>(file->fh), buffer, size, offset);
    return got < 0 ? -errno : static_cast<int>(got);
}

int fsRelease(const char* path, fuse_file_info* file)
{
    arrive("release", path);
    ::close(static_cast<int>(file->fh));
    return 0;
}

int fsGetxattr(const char* path, const char* /*name*/, char* /*value*/, size_t /*size*/)
{
    arrive("getxattr", path);
    return -ENODATA;
}

int fsListxattr(const char* path, char* /*list*/, size_t /*size*/)
{
    arrive("listxattr", path);
    return 0;
}

int fsStatfs(const char* path, struct statvfs* info)
{
    arrive("statfs", path);
    return ::statvfs(real("/").c_str(), info) == 0 ? 0 : -errno;
}

int usage()
{
    std::fprintf(stderr, "usage: slow_fs SOURCE MOUNTPOINT --delay-ms N [--hold FILE] "
                         "[--log FILE] [fuse options]\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return usage();
    char resolved[PATH_MAX];
    if (::realpath(argv[1], resolved) == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    source = resolved;
    std::vector<char*> fuseArguments = {argv[0], argv[2], const_cast<char*>("-f"),
                                        const_cast<char*>("-o"),
                                        const_cast<char*>("fsname=slowfs,ro")};
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--delay-ms" && i + 1 < argc)
            delayMillis = std::stol(argv[++i]);
        else if (option == "--hold" && i + 1 < argc)
            holdFile = argv[++i];
        else if (option == "--log" && i + 1 < argc)
            logFile = std::fopen(argv[++i], "a");
        else
            fuseArguments.push_back(argv[i]);
    }

    fuse_operations operations{};
    operations.getattr = fsGetattr;
    operations.access = fsAccess;
    operations.opendir = fsOpendir;
    operations.readdir = fsReaddir;
    operations.releasedir = fsReleasedir;
    operations.open = fsOpen;
    operations.read = fsRead;
    operations.release = fsRelease;
    operations.getxattr = fsGetxattr;
    operations.listxattr = fsListxattr;
    operations.statfs = fsStatfs;
    return fuse_main(static_cast<int>(fuseArguments.size()), fuseArguments.data(), &operations,
                     nullptr);
}
