#pragma once

#include "host/os.h"
#include "host/wine_start_lines.h"
#include "launcher/command_line.h"

#include <string>
#include <vector>

// What the Linux program's launcher hands to dunekite-wine-start.exe, the small Windows program of
// ours that Wine runs to start tools that are Windows programs: one request a line on its
// standard input, for every click. Each item of a request travels percent-encoded, as
// plain ASCII without blanks or line feeds, so that neither the line's framing nor Wine's
// text conversions can change a byte of a path.
namespace dk {

struct WineStart
{
    std::string toolPath; // the tool file as the POSIX lookup found it
    std::string program;  // the tool's name as its command line names it ("sv.exe")
    CommandSources sources;
};

// The argument items of dunekite-wine-start.exe, after its own name.
std::vector<std::string> wineStartItems(const WineStart& start);

// The reverse. Throws HostError on items that wineStartItems() cannot have made.
WineStart parseWineStartItems(const std::vector<std::string>& items);

// One request: the items separated by blanks, ended by a line feed.
std::string wineStartRequest(const WineStart& start);
// The reverse, on a line without its line feed. Throws HostError on a line that
// wineStartRequest() cannot have made.
WineStart parseWineStartRequest(const std::string& line);

// What the helper reports back, one line on its standard output, for a request it
// refused: the paths that Wine would have resolved to another file than the one meant
// (Linux names differ by case, Wine's do not), each with the file Wine would have taken
// (empty when Wine names none). The tool started for none of them.
struct WineRefusal
{
    struct Path
    {
        std::string meant;
        std::string winesFile;
        bool operator==(const Path&) const = default;
    };
    std::string program; // the tool's name as its command line names it
    std::vector<Path> paths;
};

// "refused", the program and each path pair, encoded and separated by blanks, ended by a
// line feed.
std::string wineRefusalReport(const WineRefusal& refusal);
// The reverse, on a line without its line feed. Throws HostError on a line that
// wineRefusalReport() cannot have made.
WineRefusal parseWineRefusalReport(const std::string& line);

// The encoding of one item: letters, digits and "/._-" stay, every other byte becomes
// "%" and two upper-case hex digits.
std::string percentEncode(const std::string& bytes);
// Throws HostError on a "%" without two hex digits after it, and on any other byte that
// the encoding would not have left as it is.
std::string percentDecode(const std::string& text);

} // namespace dk
