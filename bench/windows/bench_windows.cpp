// dunekite.exe's figures on Windows (run under Wine here), each beside its floor or peer
// in one run:
// - start-up to the window shown, DuneKite's window with its load sequence against a bare
//   Qt window of the same Qt, each a whole process of its own started by CreateProcessA;
// - `file1` listing and first paint of 100,000 files with "*.smc" against a floor that reads
//   the names with FindFirstFileExA, matches them and sorts them with letter case ignored;
// - the host's listing of the same files (the wide calls, each name handed over in UTF-8)
//   against the bare FindFirstFileExW loop, with the ANSI calls' figure beside it.
//
//   bench_windows.exe [rounds [folder]]
// A folder given is listed as it is (tools/windows-benchmarks.sh fills one from the Linux
// side, where making 100,000 files takes seconds rather than Wine's many minutes).
#include "browser/file_list.h"
#include "browser/name_table.h"
#include "browser/wildcard.h"
#include "host/qt_host.h"
#include "listing_floor.h"
#include "shown_window.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <QApplication>
#include <QPixmap>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 100000;

double millisecondsOf(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string selfPath()
{
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length);
}

double startAndWait(const std::string& self, const char* mode)
{
    std::string commandLine = "\"" + self + "\" " + mode;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    return millisecondsOf([&] {
        if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &started))
            return;
        ::WaitForSingleObject(started.hProcess, INFINITE);
        ::CloseHandle(started.hThread);
        ::CloseHandle(started.hProcess);
    });
}

void reportStartUp(int rounds)
{
    const std::string self = selfPath();
    const char* const ourWord = dk::bench::wordFor(dk::bench::StartWindow::DuneKite);
    const char* const peerWord = dk::bench::wordFor(dk::bench::StartWindow::Controls);
    std::vector<double> dunekite, bare;
    startAndWait(self, peerWord); // the program file in the cache for both
    for (int round = 0; round < rounds; ++round) {
        dunekite.push_back(startAndWait(self, ourWord));
        bare.push_back(startAndWait(self, peerWord));
    }
    const double ours = median(dunekite);
    const double theirs = median(bare);
    std::printf("start-up to window shown: DuneKite %.1f ms, bare Qt window %.1f ms, ratio %.2f "
                "(median of %d, whole processes)\n",
                ours, theirs, ours / theirs, rounds);
}

// A folder of empty files named as a ROM collection is, one in six of them ".smc".
std::string makeFolder(int files)
{
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "dk-bench-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const char* const extensions[] = {".smc", ".sfc", ".fig", ".zst", ".gb", ".txt"};
    for (int i = 0; i < files; ++i) {
        const unsigned h = static_cast<unsigned>(i) * 2654435761u;
        const std::string name = folder + "\\Game " + std::to_string(h % 9973) + " " +
                                 std::to_string(i) + extensions[(h >> 20) % 6];
        HANDLE file = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
    }
    return folder;
}

void removeFolder(const std::string& folder)
{
    WIN32_FIND_DATAA entry{};
    HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                ::DeleteFileA((folder + "\\" + entry.cFileName).c_str());
        } while (::FindNextFileA(find, &entry));
        ::FindClose(find);
    }
    ::RemoveDirectoryA(folder.c_str());
}

std::size_t floorListing(const std::string& folder, const std::string& pattern)
{
    const dk::wildcard::Matcher matcher(pattern);
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry{};
    HANDLE find = ::FindFirstFileExA((folder + "\\*").c_str(), FindExInfoBasic, &entry,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            matcher.matches(entry.cFileName))
            names.emplace_back(entry.cFileName);
    } while (::FindNextFileA(find, &entry));
    ::FindClose(find);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return dk::lessIgnoringCase(a, b);
    });
    return names.size();
}

int fileListListing(dk::Host& host, const std::string& folder, const std::string& pattern)
{
    dk::FileList list(host);
    list.resize(185, 119);
    list.showFiles(folder, pattern);
    const QPixmap painted = list.grab();
    return painted.isNull() ? -1 : list.model()->rowCount();
}

void reportHostListing(const std::string& folder, int rounds)
{
    std::vector<double> ours, floor, ansi;
    std::size_t files = 0, floorFiles = 0, ansiFiles = 0, bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        floor.push_back(
            millisecondsOf([&] { floorFiles = dk::bench::listWideFloor(folder, bytes); }));
        ours.push_back(millisecondsOf([&] { files = dk::bench::listWithHost(folder, bytes); }));
        ansi.push_back(millisecondsOf([&] { ansiFiles = dk::bench::listAnsi(folder, bytes); }));
    }
    std::printf("host listing, wide calls, UTF-8 names (%zu files): %.1f ms, floor "
                "FindFirstFileExW (%zu) %.1f ms, ratio %.2f; ANSI FindFirstFileExA (%zu) %.1f ms, "
                "ratio %.2f (median of %d)\n",
                files, median(ours), floorFiles, median(floor), median(ours) / median(floor),
                ansiFiles, median(ansi), median(ansi) / median(floor), rounds);
}

void reportListing(int argc, char* argv[], int rounds, const std::string& given)
{
    QApplication app(argc, argv);
    dk::QtHost host;
    if (given.empty())
        std::printf("Making a folder of %d files...\n", kFiles);
    const std::string folder = given.empty() ? makeFolder(kFiles) : given;
    floorListing(folder, "*.*"); // the directory in the cache
    std::vector<double> ours, floor;
    int rows = 0;
    std::size_t floorRows = 0;
    for (int round = 0; round < rounds; ++round) {
        floor.push_back(millisecondsOf([&] { floorRows = floorListing(folder, "*.smc"); }));
        ours.push_back(millisecondsOf([&] { rows = fileListListing(host, folder, "*.smc"); }));
    }
    std::printf("file1 listing + first paint, %d files, *.smc (%d rows): %.1f ms, floor "
                "FindFirstFileExA + sort (%zu rows) %.1f ms, ratio %.2f (median of %d)\n",
                kFiles, rows, median(ours), floorRows, median(floor), median(ours) / median(floor),
                rounds);
    reportHostListing(folder, rounds);
    if (given.empty())
        removeFolder(folder);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1)
        if (const auto window = dk::bench::windowNamed(argv[1]))
            return dk::bench::showWindow(argc, argv, *window);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    // A working directory with a dunekite.ini, so that no warning box stops the start.
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    ::SetCurrentDirectoryA(temp);
    if (FILE* ini = std::fopen("dunekite.ini", "w")) {
        std::fputs("C:\\\n", ini);
        std::fclose(ini);
    }
    reportStartUp(rounds);
    reportListing(argc, argv, rounds, argc > 2 ? argv[2] : "");
    std::remove("dunekite.ini");
    return 0;
}
