#pragma once

#include <string>
#include <string_view>

namespace dk {

// The directory that a typed or stored text names, in the form the lists show: absolute,
// one separator between components, no "." or ".." components, no trailing separator
// but on a root. A relative text is taken from the base directory; with no absolute base
// it names nothing and the result is empty. ".." stops at the root. The components are
// resolved as text, without asking the file system.
std::string absoluteDirectory(std::string_view text, std::string_view base);

} // namespace dk
