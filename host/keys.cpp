#include "host/keys.h"

namespace dk::keys {

std::vector<Keystroke> parse(std::string_view notation)
{
    std::vector<Keystroke> strokes;
    Keystroke pending;
    for (const char c : notation) {
        switch (c) {
        case '^':
            pending.ctrl = true;
            break;
        case '+':
            pending.shift = true;
            break;
        case '%':
            pending.alt = true;
            break;
        default:
            pending.key = c;
            strokes.push_back(pending);
            // Modifiers hold for one key only: "^ab" is Ctrl+A, then a plain "a"-style key, "b".
            pending = Keystroke{};
        }
    }
    return strokes;
}

} // namespace dk::keys
