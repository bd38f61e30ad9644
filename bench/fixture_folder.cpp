/*
 * Builds a throwaway directory of empty files for listing benchmarks. The constructor makes a
 * unique folder through makeTempFolder, then creates one file per index under the name nameFor
 * derives from it; the destructor deletes the tree. Names depend on the index alone, so folders of
 * equal count hold equal names.
 */
#include "fixture_folder.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace dk::bench {

namespace {

const char* const kWords[] = {"Super",  "Mario",   "World",  "Zelda",   "Link",   "Donkey",
                              "Kong",   "Metroid", "Chrono", "Trigger", "Final",  "Fantasy",
                              "Secret", "Mana",    "Star",   "Fox",     "Contra", "Kirby",
                              "Dream",  "Land",    "Earth",  "Bound",   "Street", "Fighter",
                              "Mega",   "Man",     "Tetris", "Pilot",   "Wings",  "Castle"};
const char* const kTags[] = {"(USA)", "(Europe)",  "(Japan)",  "(USA) (Rev 1)",
                             "[!]",   "(Germany)", "(France)", "[h1]"};
const char* const kExtensions[] = {".smc", ".sfc", ".fig", ".zst", ".zs1", ".zs2",
                                   ".gb",  ".gbc", ".nes", ".1",   ".txt", ""};

// Deterministic, spread names: two title words, a number, a tag and an extension.
std::string nameFor(unsigned i)
{
    // The product wraps at 32 bits and different bits of it pick each part: i = 1 gives "Mario
    // Land 1 [h1]" with an empty extension.
    const unsigned h = i * 2654435761u;
    std::string name = kWords[h % 30];
    name += ' ';
    name += kWords[(h >> 8) % 30];
    name += ' ';
    // The index keeps names distinct when words, tag and extension repeat.
    name += std::to_string(i);
    name += ' ';
    name += kTags[(h >> 16) % 8];
    name += kExtensions[(h >> 20) % 12];
    return name;
}

} // namespace

std::string makeTempFolder(const std::string& prefix)
{
    // mkdtemp overwrites the six trailing X characters in place, so the buffer must be writable
    // and end with them.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temp folder");
    return pattern;
}

FixtureFolder::FixtureFolder(int files)
    : m_path(makeTempFolder("bench_browser-" + std::to_string(files) + "-")), m_files(files)
{
    for (int i = 0; i < files; ++i) {
        const std::string file = m_path + "/" + nameFor(static_cast<unsigned>(i));
        const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot create " + file);
        ::close(fd);
    }
}

FixtureFolder::~FixtureFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace dk::bench
