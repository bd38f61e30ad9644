#pragma once

// How POSIX writes its paths and names. The Windows build has its own copy of this file
// (host/windows/path_form.h); CMake puts the one for the target on the include path.
namespace dk::paths {

inline constexpr char separator = '/';

// Names are UTF-8: a wildcard's "?" stands for one whole character of several bytes.
inline constexpr bool kMultiByteNames = true;

} // namespace dk::paths
