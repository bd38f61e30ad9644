#pragma once

// How the host writes its paths: the one place that chooses between the two forms.
#ifdef _WIN32
#include "host/windows/path_form.h"
#else
#include "host/posix/path_form.h"
#endif
