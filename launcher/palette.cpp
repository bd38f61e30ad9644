#include "palette.h"

#include "path_form.h"
#include "paths.h"

#include <optional>

namespace dk {

namespace {

// Names are UTF-8 on both hosts (Windows names come in through the wide calls).
constexpr bool kUtf8Names = paths::kMultiByteNames;

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if (!isContinuation(static_cast<unsigned char>(text[i + k])))
                return false;
        i += length;
    }
    return true;
}

// The text without its last `count` characters, or nullopt when it has fewer. Characters
// are UTF-8 sequences where the text is valid UTF-8; a name that is not valid text is
// cut byte by byte, as it stands.
std::optional<std::string> withoutLastCharacters(const std::string& text, std::size_t count)
{
    if (!kUtf8Names || !isValidUtf8(text)) {
        if (text.size() < count)
            return std::nullopt;
        return text.substr(0, text.size() - count);
    }
    std::size_t end = text.size();
    for (std::size_t dropped = 0; dropped < count; ++dropped) {
        if (end == 0)
            return std::nullopt;
        do
            --end;
        while (end > 0 && isContinuation(static_cast<unsigned char>(text[end])));
    }
    return text.substr(0, end);
}

} // namespace

std::string slotExtension(int position)
{
    if (position >= 1 && position <= 9)
        return ".zs" + std::to_string(position);
    return ".zst";
}

std::string namePart(const std::string& ShortTarget)
{
    const std::size_t last = ShortTarget.find_last_of(paths::separator);
    // Without a separator there is no name to take; an empty part keeps a palette left
    // from an earlier click out of this one.
    if (last == std::string::npos)
        return {};
    const std::string part = ShortTarget.substr(last);
    return withoutLastCharacters(part, 4).value_or(part);
}

PaletteSource derivePalette(const std::string& ShortTarget, int slotPosition,
                            const std::string& SaveStateDir)
{
    PaletteSource source;
    source.NamePart = namePart(ShortTarget);
    source.PaletteFile = SaveStateDir + source.NamePart + slotExtension(slotPosition);
    return source;
}

} // namespace dk
