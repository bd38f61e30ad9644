#pragma once

#include "os.h"

#include <string>
#include <vector>

// What the Linux program hands to dunekite-wine-start.exe, the small Windows program of
// ours that Wine runs to start a tool that is a Windows program. Each item travels
// percent-encoded, as plain ASCII, so that neither a shell-free argument vector nor
// Wine's conversion to a Windows command line and back changes a byte of a path.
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

// The encoding of one item: letters, digits and "/._-" stay, every other byte becomes
// "%" and two upper-case hex digits.
std::string percentEncode(const std::string& bytes);
// Throws HostError on a "%" without two hex digits after it.
std::string percentDecode(const std::string& text);

} // namespace dk
