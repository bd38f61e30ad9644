#pragma once

// How Windows writes its paths and names. POSIX has its own copy of this file
// (host/posix/path_form.h); CMake puts the one for the target on the include path.
namespace dk::paths {

inline constexpr char separator = '\\';

// Names are in the ANSI code page, one byte a character as the tools see them.
inline constexpr bool kMultiByteNames = false;

} // namespace dk::paths
