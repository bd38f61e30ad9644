#include "launcher/program_kind.h"

#include <optional>

namespace dk {

namespace {

// Little-endian numbers at an offset of what was read; none past its end.
std::optional<std::uint32_t> number(std::string_view bytes, std::uint64_t offset, int width)
{
    if (offset + static_cast<std::uint64_t>(width) > bytes.size())
        return std::nullopt;
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value =
            value << 8 | static_cast<unsigned char>(bytes[offset + static_cast<std::uint64_t>(i)]);
    return value;
}

bool holdsAt(std::string_view bytes, std::uint64_t offset, std::string_view text)
{
    return offset + text.size() <= bytes.size() && bytes.substr(offset, text.size()) == text;
}

// What Windows looks at: the 32-bit offset at 3Ch and the signature there. A negative
// offset, or one past what was read, leads nowhere.
ProgramKind windowsKind(std::string_view bytes)
{
    const std::optional<std::uint32_t> offset = number(bytes, 0x3C, 4);
    if (!offset || (*offset & 0x80000000u) != 0)
        return ProgramKind::dos;
    if (holdsAt(bytes, *offset, std::string_view("PE\0\0", 4)))
        return ProgramKind::windows;
    // The NE header's target operating system: 2 is Windows; 5 (Borland's DOS extender),
    // OS/2 and the rest are not programs Windows runs.
    if (holdsAt(bytes, *offset, "NE") && number(bytes, *offset + 0x36, 1) == 2u)
        return ProgramKind::windows16;
    return ProgramKind::dos;
}

// The size the DOS header gives its program: whole 512-byte pages, the last one holding
// as many bytes as the count at 2 says (0: all of them); the header's own size at 8, in
// 16-byte paragraphs, lies within it. A file shorter than that is no program: DOS would
// run past its end (DOSBox hangs there).
bool holdsWhatItsHeaderSays(std::string_view bytes, std::uint64_t fileSize)
{
    const std::optional<std::uint32_t> lastPage = number(bytes, 2, 2);
    const std::optional<std::uint32_t> pages = number(bytes, 4, 2);
    const std::optional<std::uint32_t> paragraphs = number(bytes, 8, 2);
    constexpr std::uint64_t kHeaderFields = 28;
    if (!lastPage || !pages || !paragraphs || fileSize < kHeaderFields)
        return false;
    std::uint64_t declared = std::uint64_t{*pages} * 512;
    if (*lastPage != 0 && *lastPage < 512 && declared > 0)
        declared -= 512 - *lastPage;
    return fileSize >= declared && std::uint64_t{*paragraphs} * 16 <= declared;
}

bool endsWithCom(std::string_view name)
{
    if (name.size() < 4 || name[name.size() - 4] != '.')
        return false;
    const std::string_view extension = name.substr(name.size() - 3);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(extension[0]) == 'c' && lower(extension[1]) == 'o' && lower(extension[2]) == 'm';
}

} // namespace

ProgramKind programKind(std::string_view firstBytes, std::uint64_t fileSize, std::string_view name)
{
    if (firstBytes.starts_with("MZ")) {
        // Windows reads its own header whatever the DOS header's counts say.
        const ProgramKind kind = windowsKind(firstBytes);
        if (kind != ProgramKind::dos)
            return kind;
        return holdsWhatItsHeaderSays(firstBytes, fileSize) ? ProgramKind::dos : ProgramKind::none;
    }
    // Only DOS knows the old linkers' "ZM".
    if (firstBytes.starts_with("ZM"))
        return holdsWhatItsHeaderSays(firstBytes, fileSize) ? ProgramKind::dos : ProgramKind::none;
    return endsWithCom(name) ? ProgramKind::dos : ProgramKind::native;
}

} // namespace dk
