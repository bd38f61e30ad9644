#pragma once

#include <cstddef>

// How Windows writes its paths and names. POSIX has its own form of this file
// (host/posix/path_form.h); host/path_form.h takes the one of the target.
namespace dk::paths {

inline constexpr char separator = '\\';

// The longest path the wide calls take, in UTF-16 characters, and the most bytes of the
// program's own text such a path can take: three for a character in UTF-8, the most of
// any encoding the program holds paths in (a double-byte code page takes two).
inline constexpr std::size_t kLongestPath = 32767;
inline constexpr std::size_t kLongestPathBytes = 3 * kLongestPath;

} // namespace dk::paths
