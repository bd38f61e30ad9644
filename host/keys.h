#pragma once

#include <string_view>
#include <vector>

// The keystroke notation of the key sending: "^" holds Ctrl, "+" Shift and "%" Alt for
// the key that follows; any other character is that key itself.
namespace dk::keys {

struct Keystroke
{
    char key = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// "^p" gives one Ctrl+P; "ab" gives two keys. Modifiers with no key after them are dropped.
std::vector<Keystroke> parse(std::string_view notation);

} // namespace dk::keys
