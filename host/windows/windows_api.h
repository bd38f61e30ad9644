#pragma once

// <windows.h> as the Windows host takes it, in one place: without the parts it never calls,
// and without the min and max macros, which would take std::min and std::max apart.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
