#include "info/texts.h"

#include <initializer_list>

namespace dk::info {

namespace {

// Line feeds go between items and not after the last: {"a", "", "b"} gives "a\n\nb", so an empty
// item makes a blank line.
std::string joinLines(std::initializer_list<const char*> lines)
{
    std::string text;
    bool first = true;
    for (const char* line : lines) {
        if (!first)
            text += '\n';
        text += line;
        first = false;
    }
    return text;
}

} // namespace

std::string aboutText()
{
    // The trailing blanks of the first two lines are part of the text.
    return joinLines({
        "This is a frontend for the utilities By Zembrot.  ",
        "It basically makes it easier for you to load your ",
        "files through windows, without having to type any commands in Dos :)",
        "",
        "DuneKite Larkspan Edition, written 2026 by the DuneKite developers.",
    });
}

std::string helpText()
{
    // Adjacent literals without a comma are one item: a comma inside the second or fifth would add
    // a line.
    return joinLines({
        "Some things to remember, This program must be in the",
        "same directory as the Sprite Viewer, BG Mapper and Tile Viewer in order to function "
        "correctly.",
        "",
        "Remember to edit the dunekite.ini file and tell it where your Zsnes SaveStates are.  ",
        "Please remember to only use short filenames in the .ini file as long filenames will be "
        "ignored.",
    });
}

} // namespace dk::info
