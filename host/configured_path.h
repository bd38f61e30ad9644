#pragma once

#include <optional>
#include <string>

namespace dk::os {

// How the text of a field of "dunekite.ini" reached the program: the file's bytes as
// written, or UTF-8 (from a file with a UTF-8 mark, or decoded from a UTF-16 file).
enum class FieldText { AsWritten, Utf8 };

// The field as a path in the program's own text, or nothing when no path of this host can
// hold it: longer than the longest path (paths::kLongestPath), or, on Windows, naming a
// directory that the program's text cannot write and that has no short form it can.
// The field holds no NUL byte: the caller has already refused those.
std::optional<std::string> configuredPath(std::string field, FieldText form);

} // namespace dk::os
