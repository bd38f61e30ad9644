#pragma once

#include <cstddef>

// How POSIX writes its paths and names. The Windows build has its own form of this file
// (host/windows/path_form.h); host/path_form.h takes the one of the target.
namespace dk::paths {

inline constexpr char separator = '/';

// The longest path the kernel takes, in bytes (PATH_MAX), and the most bytes of the
// program's own text such a path takes: here the same.
inline constexpr std::size_t kLongestPath = 4096;
inline constexpr std::size_t kLongestPathBytes = kLongestPath;

} // namespace dk::paths
