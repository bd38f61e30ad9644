#pragma once

#include "host/start_up.h"

#include <functional>
#include <string>
#include <string_view>

// What each platform file gives the host beside OsHost's own members.
namespace dk::os {

// The one loop over a directory: the names of its entries that are not hidden, either the
// directories or everything else, as the host's bytes. Throws HostError when the directory
// cannot be read.
void forEachEntry(const std::string& directory, bool wantDirectories,
                  const std::function<void(std::string_view)>& take);

// The same loop giving every entry that is not hidden, with whether it is a directory: one
// pass serves both lists. POSIX only: the file-system helpers run it (fs_helper.h).
// `batchEnded` follows each batch of entries the system gave at once.
void forEachTypedEntry(const std::string& directory,
                       const std::function<void(std::string_view name, bool isDirectory)>& take,
                       const std::function<void()>& batchEnded);

// The working directory, or why there is none.
WorkingDirectory currentDirectory();

} // namespace dk::os
