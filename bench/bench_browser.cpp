// How fast `file1` lists and filters big ROM folders, side by side with the floor (a raw
// directory read and a case-insensitive sort) and with QFileSystemModel; what ordinary
// and pathological filter patterns cost.
#include "browser/name_table.h"
#include "browser/wildcard.h"
#include "fixture_folder.h"
#include "host/qt_host.h"
#include "measures.h"
#include "previous_wildcard.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <unistd.h>

using namespace dk::bench;
using dk::NameTable;

namespace {

// One line of the listing table: measureListing() fills everything but the model's two fields,
// measureModel() adds those, and reportListing() needs both done. The folder is only pointed to,
// so it must outlive the row.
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
    // Medians over the repetitions keep one disturbed run from shifting the result; the two row
    // counts are simply those of the last run.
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
    // The floor's row count is passed in, so measureListing() must have filled the row first. A
    // negative result means the model gave up; the time then covers the attempt, not a finished
    // load.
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
    // The ratios run in two directions. Ours stands over the floor, so 30 ms against 20 ms prints
    // 1.50x and smaller is better; the model stands over ours, so 300 ms against 30 ms prints 10x
    // and larger favours the file list.
    std::printf("%7d %-6s %6d | %7.1f %7.1f %5.2fx | %7.1f %7.1f %5.2fx | %6.0f %6.0f | %8.0f%s "
                "%6.0fx\n",
                row.folder->files(), row.patterns.c_str(), row.rows, our.wall, low.wall,
                our.wall / low.wall, our.cpu, low.cpu, our.cpu / low.cpu, our.faults, low.faults,
                row.model, row.modelGaveUp ? " (gave up)" : "", row.model / our.wall);
    // With different counts the two sides did different work, and their ratio means little.
    if (static_cast<std::size_t>(row.rows) != row.floorRows)
        std::printf("  rows differ: the floor has %zu\n", row.floorRows);
}

void reportKeystroke(dk::Host& host, const FixtureFolder& folder, const char* what,
                     const Keystroke& keys)
{
    // Each ratio sets the whole keystroke, repaint included, against matching alone, so what
    // exceeds 1 is the cost of the list around the matcher.
    const KeystrokeFigures figures = measureKeystroke(host, folder.path(), keys, 21);
    const Sample& key = figures.keystroke;
    const Sample& loop = figures.bareLoop;
    const std::string change = "\"" + keys.from + "\" -> \"" + keys.to + "\"";
    std::printf("%-9s %-18s %6d -> %6d | %6.2f %6.2f %5.2fx | %6.2f %6.2f %5.2fx | %4.0f\n", what,
                change.c_str(), figures.rowsBefore, figures.rowsAfter, key.wall, loop.wall,
                key.wall / loop.wall, key.cpu, loop.cpu, key.cpu / loop.cpu, key.faults);
}

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// "*.e0;*.e1;..." or, with `around`, "*w0*;*w1*;...": lists as long as a paste can make.
std::string numberedList(std::size_t parts, bool around)
{
    std::string list;
    // The separator goes before each part but the first, so no empty part arises at either end:
    // three parts give `*.e0;*.e1;*.e2`.
    for (std::size_t i = 0; i < parts; ++i)
        list += (i > 0 ? ";" : "") +
                (around ? "*w" + std::to_string(i) + "*" : "*.e" + std::to_string(i));
    return list;
}

// "<before>0<after>;<before>1<after>;...".
std::string numberedList(std::size_t parts, const std::string& before, const std::string& after)
{
    std::string list;
    for (std::size_t i = 0; i < parts; ++i)
        list += (i > 0 ? ";" : "") + before + std::to_string(i) + after;
    return list;
}

// A pattern with a short label, since the pattern itself can run to 100,000 bytes and would swamp
// the table.
struct Family
{
    const char* what;
    std::string pattern;
};

std::vector<Family> pathologicalFamilies()
{
    // Repeating a two-byte piece 16383 times makes 32766 bytes, one short of the 32767 question
    // marks. The lists grow in the number of parts instead, so length and alternatives are
    // measured apart.
    return {
        {"`.*` x1000", repeated(".*", 1000)},
        {"`.*` x16383", repeated(".*", 16383)},
        {"`?` x32767", std::string(32767, '?')},
        {"`?` x100000", std::string(100000, '?')},
        {"`*a` x16383", repeated("*a", 16383)},
        {"`;` list, 100 parts `*.eN`", numberedList(100, false)},
        {"`;` list, 1000 parts `*.eN`", numberedList(1000, false)},
        {"`;` list, 1000 parts `*wN*`", numberedList(1000, true)},
        {"`;` list, 3000 parts `*wN*`", numberedList(3000, true)},
        {"`;` list, 3000 `*Super*wN*`", numberedList(3000, "*Super*w", "*")},
        {"`;` list, 3000 parts `* N *`", numberedList(3000, "* ", " *")},
    };
}

// Names of 255 bytes, the longest a Linux file system holds, in the fixture's spread.
NameTable longNames(std::size_t count)
{
    static const char* const words[] = {"Super", "Mario", "Zelda", "Metroid", "Kirby",  "Donkey",
                                        "Kong",  "Star",  "Fox",   "Final",   "Fantasy"};
    static const char* const extensions[] = {".smc", ".sfc", ".fig", ".zst", ".gb", ".nes"};
    NameTable::Builder names;
    std::string name;
    for (std::size_t i = 0; i < count; ++i) {
        // Computed from the index alone, with no random source, so every run matches the same
        // names. Index 0 gives h = 0 and with it `0 Super Super ...` ending in `.smc`.
        const std::size_t h = i * 2654435761u;
        name = std::to_string(i);
        // The shift cycles through 0 to 23, picking the next word from other bits of h; after 24
        // words the sequence repeats.
        for (std::size_t w = 0; name.size() < 240; ++w)
            name += std::string(" ") + words[(h >> (w % 24)) % 11];
        name.resize(250);
        name += extensions[(h >> 7) % 6];
        names.append(name);
    }
    return NameTable(names);
}

// One keystroke's matching work on its own: the list compiled and every name tried.
Sample matchingOf(const NameTable& names, const std::string& pattern, int repetitions,
                  std::size_t& rows)
{
    std::vector<Sample> samples;
    // Declared outside the timed part and only cleared in it, so after the first run the vector's
    // memory is reused and allocation hardly counts.
    std::vector<std::uint32_t> matched;
    for (int i = 0; i < repetitions; ++i) {
        samples.push_back(sampleOf([&] {
            matched.clear();
            // The matcher is built inside the sample, because a keystroke pays for compiling its
            // pattern too.
            names.collectMatches(dk::wildcard::Matcher(pattern), matched);
        }));
    }
    rows = matched.size();
    return median(samples);
}

// The same with the matcher as it stood before, taking turns with ours.
void reportAgainstPrevious(const NameTable& names, const std::string& pattern)
{
    std::vector<Sample> ours, previous;
    std::size_t rows = 0, previousRows = 0;
    for (int i = 0; i < 21; ++i) {
        ours.push_back(sampleOf([&] {
            // A fresh vector every time: here our side also pays for growing its result, while the
            // earlier matcher below only counts its hits.
            std::vector<std::uint32_t> matched;
            names.collectMatches(dk::wildcard::Matcher(pattern), matched);
            rows = matched.size();
        }));
        previous.push_back(sampleOf([&] {
            // A name before `::` is looked up among namespaces and types only, so the local vector
            // `previous` does not hide the namespace.
            const previous::Matcher matcher(pattern);
            std::size_t matched = 0;
            for (std::size_t n = 0; n < names.size(); ++n)
                matched += matcher.matches(names[n]) ? 1 : 0;
            previousRows = matched;
        }));
    }
    const Sample our = median(ours), before = median(previous);
    std::printf("%-10s %6zu | %6.2f %6.2f %5.2fx | %6.2f %6.2f %5.2fx%s\n", pattern.c_str(), rows,
                our.wall, before.wall, our.wall / before.wall, our.cpu, before.cpu,
                our.cpu / before.cpu, rows == previousRows ? "" : "  (rows differ)");
}

// What reportFamily() measured for one pattern, kept so that the plain pattern's figures can serve
// as the yardstick for the rest.
struct FamilyFigures
{
    Sample keystroke; // on file1
    Sample alone;     // the matching alone on the 255-byte names
};

// With `plain`, the CPU times also as ratios against the plain keystroke of the same run.
FamilyFigures reportFamily(dk::Host& host, const FixtureFolder& folder, const NameTable& longOnes,
                           const Family& family, const FamilyFigures* plain = nullptr)
{
    const KeystrokeFigures figures =
        measureKeystroke(host, folder.path(), {"*.*", family.pattern}, 5);
    std::size_t rows = 0;
    const Sample alone = matchingOf(longOnes, family.pattern, 5, rows);
    std::printf("%-30s %6d | %7.2f %7.2f | %7.2f %7.2f %6zu", family.what, figures.rowsAfter,
                figures.keystroke.wall, figures.keystroke.cpu, alone.wall, alone.cpu, rows);
    // Null for the baseline itself, which has nothing to be compared with and whose line ends here
    // without ratios.
    if (plain)
        std::printf(" | %6.1fx %6.1fx", figures.keystroke.cpu / plain->keystroke.cpu,
                    alone.cpu / plain->alone.cpu);
    std::printf("\n");
    return {figures.keystroke, alone};
}

} // namespace

int main(int argc, char* argv[])
{
    // Must precede QApplication, which picks its platform plugin as it is made. A value set by the
    // user stays, so the same benchmark can run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dk::QtHost host;

    // The lists open on the working directory: an empty one, so that only the folders
    // measured are read.
    const std::string quiet = makeTempFolder("bench_browser-cwd-");
    QDir::setCurrent(QString::fromStdString(quiet));

    // Gives the fault columns a price: at 0.5 us each, 2000 faults would account for 1 ms.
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
    // Each pair runs both ways, so narrowing and widening are compared over the same two sets of
    // rows.
    reportKeystroke(host, big, "narrowing", {"*a*", "*a*c"});
    reportKeystroke(host, big, "widening", {"*a*c", "*a*"});
    reportKeystroke(host, big, "narrowing", {"*.s*", "*.sm*"});
    reportKeystroke(host, big, "widening", {"*.sm*", "*.s*"});

    std::printf("\nOrdinary keystrokes against the matcher as it stood before (compile and match "
                "every one\nof %d names; medians, ms)\n",
                big.files());
    std::printf("%-10s %6s | %-20s | %s\n", "pattern", "rows", "wall: now before",
                "cpu: now before");
    NameTable::Builder listed;
    // The names come from the host's own listing of the folder, and the table is built once, so
    // that reading the directory stays out of the matcher's times.
    host.forEachFile(big.path(), [&listed](std::string_view name) { listed.append(name); });
    const NameTable bigNames(listed);
    for (const char* pattern : {"*.smc", "*a*", "*a*c", "*.sm*", "*.zs?"})
        reportAgainstPrevious(bigNames, pattern);

    std::printf("\nPathological patterns, one keystroke from \"*.*\": on file1 with %d names "
                "(re-filter and repaint;\nmedians, ms), and the matching alone on 100,000 names "
                "of 255 bytes (compile and match, ms)\n",
                big.files());
    std::printf("%-30s %6s | %-15s | %-29s | %s\n", "pattern", "rows", "file1: wall cpu",
                "255-byte names: wall cpu rows", "cpu / plain `*.smc`: file1 255-byte");
    const NameTable longOnes = longNames(100000);
    // Comes first: its figures divide all later ones, so a family that takes 40 ms of CPU where
    // this takes 10 shows 4.0x.
    const FamilyFigures plain =
        reportFamily(host, big, longOnes, {"plain keystroke `*.smc`", "*.smc"});
    reportFamily(host, big, longOnes, {"plain keystroke `*a*`", "*a*"}, &plain);
    for (const Family& family : pathologicalFamilies())
        reportFamily(host, big, longOnes, family, &plain);

    const MemoryFigures memory = measureMemory(host, big.path());
    // Bytes are divided by 1048576 and kilobytes by 1024, so the figures share one unit.
    std::printf("\nMemory that %d listed names add at rest: %.1f MB on the heap (mallinfo2), "
                "%.1f MB resident;\nof it the name table and rows of file1: %.1f MB\n",
                big.files(), static_cast<double>(memory.heapBytes) / 1048576.0,
                static_cast<double>(memory.residentKb) / 1024.0,
                static_cast<double>(memory.listingBytes) / 1048576.0);

    // Leaves the folder before removing it. rmdir takes only an empty folder, which this one is as
    // long as nothing wrote to the working directory.
    QDir::setCurrent(QDir::tempPath());
    ::rmdir(quiet.c_str());
    return 0;
}
