#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dk {
class Host;
}

namespace dk::bench {

// What one call of the function costs: wall-clock and CPU milliseconds of this thread,
// and the page faults it took (first touches of fresh memory, which are dear on some
// virtual machines).
struct Sample
{
    double wall = 0;
    double cpu = 0;
    double faults = 0;
};
Sample sampleOf(const std::function<void()>& run);
double millisecondsOf(const std::function<void()>& run);

// What one page fault costs here, in microseconds: fresh memory touched page by page.
double microsecondsPerPageFault();

// The median of each figure.
double median(std::vector<double> values);
Sample median(const std::vector<Sample>& samples);

// A floor's process start: `file` (looked up on PATH when it holds no "/") by posix_spawnp
// with the argument items, either bare or as the click starts a tool, in a session of its
// own with standard input from /dev/null. Returns its pid, for the caller to reap, or -1.
pid_t spawnPeer(const std::string& file, const std::vector<std::string>& items, bool likeATool);

// The floor: a raw directory read that keeps the files matching the patterns, then a
// case-insensitive sort. Returns the number of names.
std::size_t floorListing(const std::string& folder, const std::string& patterns);

// `file1` as the window has it: created, given the pattern and the folder, then painted
// into a picture. Returns the rows listed.
int fileListListing(Host& host, const std::string& folder, const std::string& patterns);

// QFileSystemModel loading the same folder with the same name filter, until its rows
// are all there. Returns the rows, or -1 when it gave up after a minute.
int fileSystemModelListing(const std::string& folder, const std::string& patterns,
                           int expectedRows);

// One filter keystroke, from one pattern to the other, on a file list showing the folder.
struct Keystroke
{
    std::string from;
    std::string to;
};
struct KeystrokeFigures
{
    Sample keystroke; // re-filter plus repaint, medians
    Sample bareLoop;  // the same matcher over the same names, medians
    int rowsBefore = 0;
    int rowsAfter = 0;
};
KeystrokeFigures measureKeystroke(Host& host, const std::string& folder, const Keystroke& keys,
                                  int repetitions);

// What the listed names of the folder add to the heap, the file list at rest.
struct MemoryFigures
{
    long long heapBytes = 0;      // malloc's count of bytes in use, after less before
    long long residentKb = 0;     // resident set, after less before
    std::size_t listingBytes = 0; // the name table and rows, by the list's own count
};
MemoryFigures measureMemory(Host& host, const std::string& folder);

} // namespace dk::bench
