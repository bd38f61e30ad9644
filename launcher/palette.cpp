#include "palette.h"

#include "paths.h"

namespace dk {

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
    std::string part = ShortTarget.substr(last);
    if (part.size() >= 4)
        part.resize(part.size() - 4);
    return part;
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
