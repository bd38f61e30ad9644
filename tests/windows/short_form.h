#pragma once

#include <string>
#include <vector>

namespace dk::test {

// The components of a Windows path after its drive ("C:\A\B.C" gives "A", "B.C").
std::vector<std::string> componentsAfterDrive(const std::string& path);

// One to eight name characters, optionally a dot and one to three more: the shape every
// component of a short path has, whatever the file system's naming scheme.
bool hasEightDotThreeShape(const std::string& component);

// True when every component after the drive has that shape.
bool isShortPath(const std::string& path);

// GetShortFileName on the host's own short path name query, as the launcher calls it.
std::string shortFileName(const std::string& path);

// GetLongPathNameA's answer, empty when it has none: two spellings of one existing file
// give the same long path.
std::string longPathOf(const std::string& path);

} // namespace dk::test
