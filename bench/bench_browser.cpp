// How fast `file1` lists and filters big ROM folders, side by side with the floor (a raw
// directory read and a case-insensitive sort) and with QFileSystemModel.
#include "fixture_folder.h"
#include "measures.h"
#include "qt_host.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <unistd.h>

using namespace dk::bench;

namespace {

struct ListingRow
{
    const FixtureFolder* folder;
    std::string patterns;
    int rows = 0;
    std::size_t floorRows = 0;
    Sample ours;
    Sample floor;
    double model = 0;
    bool modelGaveUp = false;
};

ListingRow measureListing(dk::Host& host, const FixtureFolder& folder, const std::string& patterns,
                          int repetitions)
{
    // Floor and file list take turns, so that both meet the same load of the machine.
    ListingRow row{&folder, patterns};
    std::vector<Sample> floor, ours;
    for (int i = 0; i < repetitions; ++i) {
        floor.push_back(sampleOf([&] { row.floorRows = floorListing(folder.path(), patterns); }));
        ours.push_back(
            sampleOf([&] { row.rows = fileListListing(host, folder.path(), patterns); }));
    }
    row.ours = median(ours);
    row.floor = median(floor);
    return row;
}

// QFileSystemModel comes last, once per row: its threads then disturb nothing else.
void measureModel(ListingRow& row)
{
    int modelRows = 0;
    row.model = millisecondsOf([&] {
        modelRows = fileSystemModelListing(row.folder->path(), row.patterns,
                                           static_cast<int>(row.floorRows));
    });
    row.modelGaveUp = modelRows < 0;
}

void reportListing(const ListingRow& row)
{
    const Sample& our = row.ours;
    const Sample& low = row.floor;
    std::printf("%7d %-6s %6d | %7.1f %7.1f %5.2fx | %7.1f %7.1f %5.2fx | %6.0f %6.0f | %8.0f%s "
                "%6.0fx\n",
                row.folder->files(), row.patterns.c_str(), row.rows, our.wall, low.wall,
                our.wall / low.wall, our.cpu, low.cpu, our.cpu / low.cpu, our.faults, low.faults,
                row.model, row.modelGaveUp ? " (gave up)" : "", row.model / our.wall);
    if (static_cast<std::size_t>(row.rows) != row.floorRows)
        std::printf("  rows differ: the floor has %zu\n", row.floorRows);
}

void reportKeystroke(dk::Host& host, const FixtureFolder& folder, const char* what,
                     const Keystroke& keys)
{
    const KeystrokeFigures figures = measureKeystroke(host, folder.path(), keys, 21);
    const Sample& key = figures.keystroke;
    const Sample& loop = figures.bareLoop;
    const std::string change = "\"" + keys.from + "\" -> \"" + keys.to + "\"";
    std::printf("%-9s %-18s %6d -> %6d | %6.2f %6.2f %5.2fx | %6.2f %6.2f %5.2fx | %4.0f\n", what,
                change.c_str(), figures.rowsBefore, figures.rowsAfter, key.wall, loop.wall,
                key.wall / loop.wall, key.cpu, loop.cpu, key.cpu / loop.cpu, key.faults);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dk::QtHost host;

    // The lists open on the working directory: an empty one, so that only the folders
    // measured are read.
    const std::string quiet = makeTempFolder("bench_browser-cwd-");
    QDir::setCurrent(QString::fromStdString(quiet));

    std::printf("A page fault costs %.1f us on this machine.\n", microsecondsPerPageFault());
    std::printf("Making the fixture folders...\n");
    const FixtureFolder big(100000);
    const FixtureFolder small(10000);
    floorListing(big.path(), "*.*"); // the directory entries in the cache
    floorListing(small.path(), "*.*");

    std::printf("\nListing and first paint of file1 against the floor (medians; wall and thread "
                "CPU ms, page faults)\nand against QFileSystemModel loading the same folder (one "
                "load, wall ms)\n");
    std::printf("%-21s | %-21s | %-21s | %-13s | %s\n", "  files pattern  rows",
                "wall: file1 floor", "cpu: file1 floor", "faults: f1 fl", "QFileSystemModel");
    std::vector<ListingRow> rows;
    for (const char* patterns : {"*.smc", "*.*"}) {
        rows.push_back(measureListing(host, big, patterns, 11));
        rows.push_back(measureListing(host, small, patterns, 21));
    }
    for (ListingRow& row : rows)
        measureModel(row);
    for (const ListingRow& row : rows)
        reportListing(row);

    std::printf("\nOne filter keystroke on %d names: re-filter and repaint against a bare "
                "matcher loop\nover the same names (medians, ms)\n",
                big.files());
    std::printf("%-28s %-16s | %-20s | %-20s | %s\n", "keystroke", "rows", "wall: file1 loop",
                "cpu: file1 loop", "faults");
    reportKeystroke(host, big, "narrowing", {"*a*", "*a*c"});
    reportKeystroke(host, big, "widening", {"*a*c", "*a*"});
    reportKeystroke(host, big, "narrowing", {"*.s*", "*.sm*"});
    reportKeystroke(host, big, "widening", {"*.sm*", "*.s*"});

    const MemoryFigures memory = measureMemory(host, big.path());
    std::printf("\nMemory that %d listed names add at rest: %.1f MB on the heap (mallinfo2), "
                "%.1f MB resident;\nof it the name table and rows of file1: %.1f MB\n",
                big.files(), memory.heapBytes / 1048576.0, memory.residentKb / 1024.0,
                memory.listingBytes / 1048576.0);

    QDir::setCurrent(QDir::tempPath());
    ::rmdir(quiet.c_str());
    return 0;
}
