#pragma once

#include "host/host.h"

#include <optional>
#include <string>
#include <vector>

namespace dk {

// Where a path handed in from outside the lists takes the browser.
struct OpenTarget
{
    std::string folder;   // absolute, in the lists' form
    std::string fileName; // the file to select; empty: none (a folder, or a hidden file)

    bool operator==(const OpenTarget&) const = default;
};

// A path handed in: a relative one is taken from the working directory. A folder is the
// place; a file's place is its folder, with the file to select unless the file list never
// shows it. A path that is not there or cannot be read has no target, and `problem` says
// which path and why.
struct OpenDecision
{
    std::optional<OpenTarget> target;
    std::string problem;
};
OpenDecision decideOpen(const std::string& path, StartFacts& facts);

// What the start does given the program's arguments: the first argument counts as a path
// to open; "dunekite.ini" is read as configurationFileName() says.
struct StartPlan
{
    std::string configurationFile;
    std::optional<OpenTarget> open;
    std::string problem; // the message box to show once the window is loaded; empty: none
};
StartPlan planStart(const std::vector<std::string>& arguments, StartFacts& facts);

} // namespace dk
