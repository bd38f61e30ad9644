// The configuration read of big dunekite.ini files: peak memory above an empty file, and
// CPU time (user and system, which a loaded machine disturbs less than the clock) against
// the floor of reading the same bytes and nothing else.
// Each read runs in a child process of its own (this program again), so that its peak
// resident set is its own.
#include "config/configuration_read.h"
#include "host/os_host.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Measures what one configuration read costs in memory and CPU by running it in fresh processes.
// main writes four test files into a temporary directory, and medianOf runs each read several
// times through runChild, which forks and executes this same program with the word "child". That
// process does one read in child and prints a line of four numbers to its standard output, which
// is the parent's pipe. runChild parses the line back into Figures, so the printf there and the
// sscanf here must keep the same fields in the same order.
struct Figures
{
    double peakKb = 0;
    double milliseconds = 0;
};

rusage usageNow()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage;
}

double cpuMilliseconds(const rusage& usage)
{
    // Seconds and microseconds are both brought to milliseconds: 1 s and 250000 us give 1000 + 250
    // = 1250.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// In the child: one read of the file, either the configuration read or the floor, then
// its figures on standard output.
int child(const std::string& how, const std::string& path)
{
    const double start = cpuMilliseconds(usageNow());
    std::string SaveStateDir;
    int warnings = 0;
    if (how == "reader") {
        dk::readConfiguration(
            [&path](const std::string&,
                    const std::function<void(const dk::os::ByteSource& source)>& read) {
                dk::OsHost().readFile(path, read);
            },
            dk::os::configuredPath, [&warnings](const std::string&) { ++warnings; }, SaveStateDir);
    } else {
        dk::OsHost().readFile(path, [](const dk::os::ByteSource& source) {
            const auto piece = std::make_unique<char[]>(64 * 1024);
            while (source(piece.get(), 64 * 1024) != 0) {
            }
        });
    }
    const rusage end = usageNow();
    std::printf("%ld %.3f %zu %d\n", end.ru_maxrss, cpuMilliseconds(end) - start,
                SaveStateDir.size(), warnings);
    return 0;
}

Figures runChild(const char* self, const std::string& how, const std::string& path)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        std::exit(1);
    const pid_t pid = ::fork();
    // If exec fails, the child ends with no output, and the parent then stops at the sscanf check.
    if (pid == 0) {
        ::dup2(pipeEnds[1], 1);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execl(self, self, "child", how.c_str(), path.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    char text[256] = {};
    std::size_t got = 0;
    // One read may return only part of the line, so this goes on until end of file, which comes
    // only because the parent has closed its own write end. The last byte stays zero to end the
    // string for sscanf.
    while (got < sizeof text - 1) {
        const ssize_t n = ::read(pipeEnds[0], text + got, sizeof text - 1 - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Figures figures;
    std::size_t kept = 0;
    int warnings = 0;
    if (std::sscanf(text, "%lf %lf %zu %d", &figures.peakKb, &figures.milliseconds, &kept,
                    &warnings) != 4)
        std::exit(1);
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Needs at least one value; for an even count this is the upper middle one, index 2 of 4.
    return values[values.size() / 2];
}

Figures medianOf(const char* self, const std::string& how, const std::string& path, int rounds)
{
    std::vector<double> peaks;
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const Figures one = runChild(self, how, path);
        peaks.push_back(one.peakKb);
        times.push_back(one.milliseconds);
    }
    // The two medians are taken separately and may come from different runs.
    return {median(peaks), median(times)};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "child")
        return child(argv[2], argv[3]);
    // Text that is not a number gives 0 from atoi and so one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const fs::path dir = fs::temp_directory_path() / ("dk-bench-ini-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct File
    {
        const char* what;
        fs::path path;
    };
    // The order matters: the writes below pick files by index, and files[0] is also the memory
    // baseline.
    const std::vector<File> files = {
        {"empty file", dir / "empty.ini"},
        {"one line of 200 MB", dir / "line.ini"},
        {"200 MB of UTF-16, one line", dir / "utf16.ini"},
        {"1 GiB sparse file", dir / "sparse.ini"},
    };
    std::ofstream(files[0].path, std::ios::binary).flush();
    {
        std::ofstream line(files[1].path, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 200; ++i)
            line << block;
        line << "\n";
    }
    {
        std::ofstream utf16(files[2].path, std::ios::binary);
        std::string block;
        // The explicit length 2 keeps the zero byte, which would otherwise end the literal; 2^19
        // pairs make a 1 MiB block.
        for (int i = 0; i < (1 << 19); ++i)
            block += std::string("\xE9\x00", 2);
        utf16 << "\xFF\xFE";
        for (int i = 0; i < 200; ++i)
            utf16 << block;
    }
    std::ofstream(files[3].path, std::ios::binary).flush();
    // Growing the file writes no data; the added range reads as zeros.
    fs::resize_file(files[3].path, std::uintmax_t(1) << 30);

    const Figures empty = medianOf(argv[0], "reader", files[0].path, rounds);
    std::printf("dunekite.ini read, medians of %d child processes each:\n", rounds);
    std::printf("%-28s %12s %14s %12s %12s %8s\n", "file", "peak RSS", "above empty", "CPU",
                "floor CPU", "ratio");
    for (const File& file : files) {
        const Figures reader = medianOf(argv[0], "reader", file.path, rounds);
        const Figures floor = medianOf(argv[0], "floor", file.path, rounds);
        // The lower bound of 0.001 ms avoids dividing by zero when the floor's CPU time prints as
        // 0.000.
        std::printf("%-28s %9.0f KB %11.0f KB %9.1f ms %9.1f ms %7.2fx\n", file.what, reader.peakKb,
                    reader.peakKb - empty.peakKb, reader.milliseconds, floor.milliseconds,
                    reader.milliseconds / std::max(floor.milliseconds, 0.001));
    }
    fs::remove_all(dir);
    return 0;
}
