#include "launcher/palette.h"

#include "host/path_form.h"
#include "text/utf8.h"

#include <optional>
#include <vector>

namespace dk {

namespace {

// The text without its last `count` characters (utf8.h), or nullopt when it has fewer.
std::optional<std::string> withoutLastCharacters(const std::string& text, std::size_t count)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i += utf8::characterLength(text, i))
        starts.push_back(i);
    if (starts.size() < count)
        return std::nullopt;
    return text.substr(0, count == 0 ? text.size() : starts[starts.size() - count]);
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
