#pragma once

#include <string>
#include <vector>

namespace dk::stand_in {

// The environment variable that switches a stand-in to recording: it appends one record to
// the file named there and ends without a window.
inline constexpr const char* kLogVariable = "DUNEKITE_STAND_IN_LOG";

// One start as a block of lines, so that tests can read many starts from one file:
//   program <argv[0]>
//   directory <working directory>
//   argument <argv[1]>            (one line for each argument, in order)
//   end
// Each value is written byte for byte, except that a backslash becomes "\\" and a control
// byte (below 0x20, or 0x7f) becomes "\xHH", so every value stays on its own line.
std::string startRecord(const std::vector<std::string>& argv, const std::string& directory);

// value with backslashes and control bytes escaped as above.
std::string escaped(const std::string& value);

// Appends text to the file at path with a single write, so that starts close together do
// not mix their lines. False when the file cannot be opened or written.
bool appendToFile(const std::string& path, const std::string& text);

} // namespace dk::stand_in
