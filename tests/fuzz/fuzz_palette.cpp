// Any short target, slot and save-state directory: the palette file always begins with
// the directory and ends with one of the ten save-state extensions.
#include "host/paths.h"
#include "launcher/palette.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Code points of a strict UTF-8 text, or -1 when it is not one: decoded here on its own,
// to check the derivation against something it does not share.
long codePoints(const std::string& text)
{
    long count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + length > text.size())
            return -1;
        unsigned long value = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return -1;
            value = value << 6 | (next & 0x3F);
        }
        const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return -1;
        i += length;
    }
    return count;
}

} // namespace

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
    // A name that is valid UTF-8 loses four whole characters (none when it has fewer),
    // so what is left is valid UTF-8 too.
    if (last != std::string::npos) {
        const long whole = codePoints(shortTarget.substr(last));
        const long kept = codePoints(source.NamePart);
        if (whole >= 0 && kept != (whole >= 4 ? whole - 4 : whole))
            std::abort();
    }
    return 0;
}
