#pragma once

#include <optional>
#include <string>

// Inside Wine, the Windows names of Unix paths, as Wine itself gives them: for
// dunekite-wine-start.exe, which receives the paths of the Linux program.
namespace dk::wine {

// The Wine (DOS) form of a Unix path, in UTF-8 as every name inside DuneKite, "/home/u/x"
// giving "Z:\home\u\x"; empty when Wine gives none, and always outside Wine.
std::string dosPath(const std::string& unixPath);

// The Unix path that Wine resolves a DOS path in the ANSI code page to, as Wine's own
// wine_get_unix_file_name gives it: each existing component as the file system spells it,
// so that of two names that differ only in case it says which one Wine takes. Empty when
// Wine gives none, and always outside Wine.
std::string unixPath(const std::string& dosPath);

// The short form Wine gives for the file at a Unix path, "Z:\HOME\U\SOMELO~1.SMC"; none
// when it has none, for instance when the file does not exist, or when the ANSI code page
// cannot write it.
std::optional<std::string> shortPathName(const std::string& unixPath);

} // namespace dk::wine
