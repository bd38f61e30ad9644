#pragma once

#include <functional>
#include <string>

namespace dk {

// The short path name query: GetShortPathNameA's contract (host/os.h).
using ShortPathQuery =
    std::function<unsigned long(const std::string& longPath, char* buffer, unsigned long capacity)>;

// The host's short (8.3) form of FileName; empty text when the host gives none. A short
// form too long for the first buffer is asked for again with a buffer of the size the
// query names, so it always comes back whole.
std::string GetShortFileName(std::string FileName, const ShortPathQuery& query);

} // namespace dk
