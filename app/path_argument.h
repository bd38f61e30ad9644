#pragma once

#include <string>

namespace dk {

// The path an argument names. A launcher's "%u" and some file managers hand over a URI:
// "file:///x" or "file://localhost/x" is the local file /x, its percent-escapes undone byte
// for byte; a URI of another host names a file DuneKite cannot open, and any other URI
// (a web address) no file at all: then `problem` says why. Anything else is a path as it
// stands.
struct ArgumentPath
{
    std::string path;
    std::string problem;
};
ArgumentPath argumentPath(const std::string& argument);

} // namespace dk
