#pragma once

#include <string>
#include <vector>

// The shape of Windows short (8.3) paths, as plain text: used under Wine and by the Linux
// side's Wine tests alike.
namespace dk::test {

// The components of a Windows path after its drive ("C:\A\B.C" gives "A", "B.C").
std::vector<std::string> componentsAfterDrive(const std::string& path);

// One to eight name characters, optionally a dot and one to three more: the shape every
// component of a short path has, whatever the file system's naming scheme.
bool hasEightDotThreeShape(const std::string& component);

// True when every component after the drive has that shape.
bool isShortPath(const std::string& path);

} // namespace dk::test
