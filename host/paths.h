#pragma once

#include "host/path_form.h"

#include <string>
#include <string_view>
#include <vector>

// Path rules of the host, on plain byte strings: names travel as the host's bytes, from a
// directory listing to a tool's command line (UTF-8 on Windows, converted to UTF-16 only
// at the wide calls).
namespace dk::paths {

// True for "/" on POSIX and for a drive root such as "C:\" on Windows.
bool isRoot(std::string_view path);

// True for a path that names its directory from a root ("/x", "C:\x"), not from the
// working directory.
bool isAbsolute(std::string_view path);

// Where the root of an absolute path ends: "/" is 1 character, "C:\" is 3 and a bare
// "C:" 2; 0 for a relative path.
std::size_t rootLength(std::string_view path);

// The root that starts an absolute path, whole: "/" or "C:\", also when the path begins
// with a bare "C:"; empty for a relative path.
std::string rootOf(std::string_view path);

// A separator between the two unless the directory already ends with one, so
// "/" + "GAME.SMC" gives "/GAME.SMC" and "C:\ROMS" + "GAME.SMC" gives "C:\ROMS\GAME.SMC".
std::string join(std::string_view directory, std::string_view name);

// The directory without trailing separators, a root kept whole; on Windows a bare
// drive "C:" stands for its root "C:\".
std::string withoutTrailingSeparator(std::string_view path);

// The directories from the root down to the path itself: "/a/b" gives "/", "/a", "/a/b".
// The path is an absolute one in the form withoutTrailingSeparator() gives.
std::vector<std::string> chain(std::string_view path);

// The last path component: "/a/b" gives "b", a root gives the root itself.
std::string lastComponent(std::string_view path);

// The components of `rest`, split at `between`, joined after `root` with one separator
// between them: empty and "." components left out, each ".." taking out the one before it
// and stopping at the root. Text only, no file system asked: the lists' directories and
// Wine's DOS forms are taken apart so, each with its own separator.
std::string withoutDotComponents(std::string root, std::string_view rest, char between);

// The volume that holds the path: the longest of the given drive roots that is the path
// itself or one of its ancestors; empty when none is.
std::string volumeOf(std::string_view path, const std::vector<std::string>& driveRoots);

} // namespace dk::paths
