#include "measures.h"

#include "browser/file_list.h"
#include "browser/name_table.h"
#include "browser/wildcard.h"
#include "host/host.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace dk::bench {

namespace {

bool isDirectoryEntry(int folderFd, const dirent* entry)
{
    // Some file systems leave the type unknown, and a link has to be followed to learn what it
    // names, so only these two pay for a stat call. A link to a folder counts as a folder; a
    // dangling link fails the stat and counts as a file.
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return entry->d_type == DT_DIR;
    struct stat info
    {
    };
    return ::fstatat(folderFd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

// Names come back in directory order, without folders or names that start with a dot. A folder
// that cannot be opened gives an empty list.
std::vector<std::string> readNames(const std::string& folder, const wildcard::Matcher& matcher)
{
    std::vector<std::string> names;
    DIR* handle = ::opendir(folder.c_str());
    if (handle == nullptr)
        return names;
    while (const dirent* entry = ::readdir(handle)) {
        if (entry->d_name[0] == '.' || isDirectoryEntry(::dirfd(handle), entry))
            continue;
        if (matcher.matches(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    ::closedir(handle);
    return names;
}

long long heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    // glibc counts blocks it mapped directly apart from those in its arenas, so a large buffer
    // would be missed without hblkhd.
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

long long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    // statm counts in pages: with 4096-byte pages, 250 resident pages give 1000 KB.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long minorFaults()
{
    struct rusage usage
    {
    };
    ::getrusage(RUSAGE_SELF, &usage);
    // This count covers the whole process, whereas the CPU clock below covers the calling thread
    // only.
    return usage.ru_minflt;
}

double threadCpuMilliseconds()
{
    struct timespec now
    {
    };
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The file list at the size the window lays it out.
void layOut(FileList& list)
{
    list.resize(185, 119);
}

} // namespace

Sample sampleOf(const std::function<void()>& run)
{
    // The wall clock is started last and read first, so the cost of the other readings stays out
    // of the wall time.
    const long faultsBefore = minorFaults();
    const double cpuBefore = threadCpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    run();
    Sample sample;
    sample.wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sample.cpu = threadCpuMilliseconds() - cpuBefore;
    sample.faults = static_cast<double>(minorFaults() - faultsBefore);
    return sample;
}

double millisecondsOf(const std::function<void()>& run)
{
    return sampleOf(run).wall;
}

double microsecondsPerPageFault()
{
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t pages = 1024;
    // A new anonymous mapping has no pages behind it yet, so the first write to a page has to
    // fault. Reusing heap memory could find pages already present.
    void* memory =
        ::mmap(nullptr, page * pages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return 0;
    // volatile keeps the compiler from dropping writes that are never read back.
    auto* bytes = static_cast<volatile char*>(memory);
    const Sample touched = sampleOf([&] {
        for (std::size_t i = 0; i < pages; ++i)
            bytes[i * page] = 1;
    });
    ::munmap(memory, page * pages);
    // Dividing by the faults counted, not by the pages touched, stays right when one fault brings
    // in several pages. For example, 2 ms over 1000 faults is 2 microseconds each. The result is 0
    // when no fault was seen.
    return touched.faults > 0 ? touched.wall * 1000 / touched.faults : 0;
}

Sample median(const std::vector<Sample>& samples)
{
    std::vector<double> wall, cpu, faults;
    for (const Sample& sample : samples) {
        wall.push_back(sample.wall);
        cpu.push_back(sample.cpu);
        faults.push_back(sample.faults);
    }
    // Each figure gets its own median, so the three may come from different samples.
    return {median(wall), median(cpu), median(faults)};
}

// Takes a copy because it sorts. An even count averages the two middle values, so 1, 2, 4, 9 gives
// 3; no values give 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

pid_t spawnPeer(const std::string& file, const std::vector<std::string>& items, bool likeATool)
{
    // The pointers borrow from items, which must stay unchanged until the spawn returns. The first
    // item becomes the program's argv[0]; file alone decides what is run.
    std::vector<char*> argv;
    for (const std::string& item : items)
        argv.push_back(const_cast<char*>(item.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_init(&actions);
    if (likeATool) {
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    pid_t pid = -1;
    // posix_spawnp returns an error number on failure and may leave pid unspecified, hence the
    // reset to -1.
    if (::posix_spawnp(&pid, file.c_str(), &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    return pid;
}

std::size_t floorListing(const std::string& folder, const std::string& patterns)
{
    std::vector<std::string> names = readNames(folder, wildcard::Matcher(patterns));
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lessIgnoringCase(a, b); });
    return names.size();
}

int fileListListing(Host& host, const std::string& folder, const std::string& patterns)
{
    FileList list(host);
    layOut(list);
    list.showFiles(folder, patterns);
    // grab() renders the widget into a pixmap without needing it on screen; a null picture is
    // reported as -1.
    const QPixmap painted = list.grab();
    return painted.isNull() ? -1 : list.model()->rowCount();
}

int fileSystemModelListing(const std::string& folder, const std::string& patterns, int expectedRows)
{
    QFileSystemModel model;
    model.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    // Qt's "*.*" wants a dot; ours lists every file, so every file it is.
    if (!wildcard::Matcher(patterns).matchesEverything()) {
        model.setNameFilters({QString::fromStdString(patterns)});
        model.setNameFilterDisables(false);
    }
    const QModelIndex root = model.setRootPath(QString::fromStdString(folder));
    QElapsedTimer waited;
    waited.start();
    // The model fills in from a background thread, and its rows show up only while events are
    // processed. Ending with more rows than expected also returns -1, so expectedRows must be
    // counted under the same filter.
    while (model.rowCount(root) < expectedRows && waited.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        while (model.canFetchMore(root))
            model.fetchMore(root);
    }
    return model.rowCount(root) == expectedRows ? expectedRows : -1;
}

KeystrokeFigures measureKeystroke(Host& host, const std::string& folder, const Keystroke& keys,
                                  int repetitions)
{
    KeystrokeFigures figures;
    FileList list(host);
    layOut(list);
    // The first listing and paint happen before any timing, so the samples measure a change of
    // pattern on a list already filled.
    list.showFiles(folder, keys.from);
    list.grab();
    figures.rowsBefore = list.model()->rowCount();

    // The baseline gets its names once, outside the timed loop, and then runs only the matcher on
    // their folded text.
    NameTable::Builder listed;
    host.forEachFile(folder, [&listed](std::string_view name) { listed.append(name); });
    const NameTable names(listed);
    const wildcard::Matcher matcher(keys.to);
    // Storing the count in a volatile keeps the compiler from removing the bare loop.
    volatile std::size_t sink = 0;
    std::vector<Sample> keystrokes, loops;
    for (int i = 0; i < repetitions; ++i) {
        keystrokes.push_back(sampleOf([&] {
            list.showFiles(folder, keys.to);
            list.grab();
        }));
        figures.rowsAfter = list.model()->rowCount();
        // Going back to the first pattern is untimed and gives every repetition the same starting
        // point.
        list.showFiles(folder, keys.from);
        list.grab();
        loops.push_back(sampleOf([&] {
            std::size_t matched = 0;
            for (std::size_t n = 0; n < names.size(); ++n)
                matched += matcher.matchesFolded(names.matchText(n)) ? 1 : 0;
            sink = matched;
        }));
    }
    (void)sink;
    figures.keystroke = median(keystrokes);
    figures.bareLoop = median(loops);
    return figures;
}

MemoryFigures measureMemory(Host& host, const std::string& folder)
{
    MemoryFigures figures;
    FileList list(host);
    layOut(list);
    // Painting the list before its first listing moves one-time set-up costs ahead of the baseline
    // readings.
    list.grab();
    ::malloc_trim(0);
    // Free heap pages were just handed back to the system, and are again before the second
    // reading, so the resident difference is not swollen by memory malloc merely keeps.
    const long long heapBefore = heapInUse();
    const long long residentBefore = residentKb();
    list.showFiles(folder, list.pattern());
    list.grab();
    QCoreApplication::processEvents();
    ::malloc_trim(0);
    figures.heapBytes = heapInUse() - heapBefore;
    figures.residentKb = residentKb() - residentBefore;
    figures.listingBytes = list.listingBytes();
    return figures;
}

} // namespace dk::bench
