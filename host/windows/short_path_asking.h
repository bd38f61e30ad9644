#pragma once

#include <string>

// How the short path name query is asked, apart from the system call itself, so that its
// buffer rules are tested on their own.
namespace dk::os {

// The first ask's buffer: 165 characters, of which the call may fill 164.
inline constexpr std::size_t kShortPathBuffer = 165;
inline constexpr unsigned long kShortPathCapacity = 164;

// GetShortPathNameW's way of answering, through `ask(buffer, capacity)`: the length of the
// short form written, 0 when there is none, or the size it needs (its NUL included) when
// it does not fit; then it is asked again with a buffer of that size, so that the short
// form always comes back whole. A path that grows between two asks could outrun the next
// buffer too: after a few asks it has none rather than a cut one.
template <typename Ask> std::wstring askShortPath(const Ask& ask)
{
    std::wstring buffer(kShortPathBuffer, L'\0');
    unsigned long capacity = kShortPathCapacity;
    for (int asked = 0; asked < 4; ++asked) {
        const unsigned long count = ask(buffer.data(), capacity);
        if (count == 0)
            return {};
        if (count < capacity) {
            buffer.resize(count);
            return buffer;
        }
        buffer.assign(count + 1, L'\0');
        capacity = count;
    }
    return {};
}

} // namespace dk::os
