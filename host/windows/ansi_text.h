#pragma once

#include <string_view>

namespace dk::os {

// Whether every character has a form in the ANSI code page, the one the tools read their
// command lines in; a best-fit look-alike (an "O" for an omega) does not count. A short form
// this says no to is no short form for a tool: it would reach it as question marks.
bool ansiCanWrite(std::wstring_view text);

} // namespace dk::os
