#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace dk::os {

// The one loop over a directory that each platform file gives: the names of its entries
// that are not hidden, either the directories or everything else, as the host's bytes.
// Throws HostError when the directory cannot be read.
void forEachEntry(const std::string& directory, bool wantDirectories,
                  const std::function<void(std::string_view)>& take);

} // namespace dk::os
