#pragma once

#include <cstddef>
#include <string>

// The listing of a folder's files three ways, Qt-free, for bench_windows: DuneKite's own
// (os::forEachFile: the wide calls, each name handed over in UTF-8), its floor (the bare
// FindFirstFileExW loop, names left in UTF-16) and the ANSI calls it used before.
// Each returns the number of files listed and adds their name bytes to `bytes`, so that no
// loop can be optimised away.
namespace dk::bench {

std::size_t listWithHost(const std::string& folder, std::size_t& bytes);
std::size_t listWideFloor(const std::string& folder, std::size_t& bytes);
std::size_t listAnsi(const std::string& folder, std::size_t& bytes);

} // namespace dk::bench
