#pragma once

#include <optional>
#include <string>
#include <vector>

// What the operating system says about the program's start and the paths a user hands it
// from outside the lists (an argument, a drop). Facts only: what to do with them is the
// caller's decision.
namespace dk::os {

struct PathStatus
{
    bool exists = false;   // the path names something (it may still not be readable)
    bool readable = false; // a file that opens for reading, a directory that can be listed
    bool directory = false;
    bool hidden = false; // the file list leaves it out: a dot-name, or hidden or system
    std::string problem; // the system's reason when it does not exist or cannot be read
};

// The working directory, or the system's reason why there is none: a folder deleted under
// the program, or before it started, is an everyday outcome, not a failure.
struct WorkingDirectory
{
    std::optional<std::string> path;
    std::string problem; // when there is no path
};

// The arguments after the program's name, as the host's path bytes. POSIX: argv as it
// stands, never decoded, so that a name that is no valid text still names its file.
// Windows: the wide command line's items that argv still holds (the windowing library
// takes its own options out of argv).
std::vector<std::string> programArguments(int argc, char* argv[]);

} // namespace dk::os
