#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dk {

// What the program prints and exits with for the options every GNU program answers,
// "--help" and "--version", found among the arguments before a "--"; none for any other
// arguments, which are paths (a path that begins with "-" follows "--", or "./").
std::optional<std::string> optionAnswer(const std::vector<std::string>& arguments);

// The arguments without a first "--", which only ends the options.
std::vector<std::string> withoutOptionsEnd(std::vector<std::string> arguments);

} // namespace dk
