// Any short target, slot and save-state directory: the palette file always begins with
// the directory and ends with one of the ten save-state extensions.
#include "palette.h"
#include "paths.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the slot position (-1 to 9, and a few the list never reports);
    // the rest is the short target and the directory, split at the first NUL.
    const int slot = static_cast<int>(data[0] % 13) - 2;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t cut = rest.find('\0');
    const std::string shortTarget = rest.substr(0, cut);
    const std::string saveStateDir =
        cut == std::string::npos ? std::string() : rest.substr(cut + 1);

    const dk::PaletteSource source = dk::derivePalette(shortTarget, slot, saveStateDir);

    if (source.PaletteFile.compare(0, saveStateDir.size(), saveStateDir) != 0)
        std::abort();
    const std::string extension = source.PaletteFile.substr(source.PaletteFile.size() - 4);
    const bool known = extension == ".zst" || (extension.compare(0, 3, ".zs") == 0 &&
                                               extension[3] >= '1' && extension[3] <= '9');
    if (!known)
        std::abort();
    if (source.PaletteFile != saveStateDir + source.NamePart + extension)
        std::abort();
    // The name part comes from after the last separator, or is empty without one.
    const std::size_t last = shortTarget.find_last_of(dk::paths::separator);
    if (last == std::string::npos
            ? !source.NamePart.empty()
            : shortTarget.compare(last, source.NamePart.size(), source.NamePart) != 0)
        std::abort();
    return 0;
}
