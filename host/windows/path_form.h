#pragma once

// How Windows writes its paths and names. POSIX has its own copy of this file
// (host/posix/path_form.h); CMake puts the one for the target on the include path.
namespace dk::paths {

inline constexpr char separator = '\\';

// Names are UTF-8 inside DuneKite, as on POSIX: the host converts them to and from UTF-16
// at the wide calls (wide_text.h). A wildcard's "?" stands for one whole character.
inline constexpr bool kMultiByteNames = true;

} // namespace dk::paths
