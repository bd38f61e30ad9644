#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dk {

// What a tool file is, told from its first bytes and its name, so that the launcher knows
// what starts it.
enum class ProgramKind {
    native,    // no "MZ" and not a ".com": what the host runs itself (a Linux program or
               // script on POSIX), or no program at all
    windows,   // "MZ" and a PE header: a Windows program
    windows16, // "MZ" and an NE header for Windows: a 16-bit Windows program
    dos,       // any other "MZ" or "ZM" program, or a ".com" without "MZ": a DOS program
    none,      // an "MZ" or "ZM" file shorter than its header says: no program anywhere
};

// How many first bytes programKind() looks at, at most: the headers of the programs it
// tells apart lie within them. A Windows header further on goes unseen, and such a file
// counts as the DOS program its first part is.
inline constexpr std::size_t kProgramKindBytes = 4096;

// The kind of a file of `fileSize` bytes that begins with `firstBytes` (at most
// kProgramKindBytes of them, fewer only when the file is shorter) and is named `name`
// (the last component of its path; only its extension counts).
ProgramKind programKind(std::string_view firstBytes, std::uint64_t fileSize, std::string_view name);

} // namespace dk
