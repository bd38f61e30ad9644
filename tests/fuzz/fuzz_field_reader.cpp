// Any bytes as "dunekite.ini": the reader ends, every field keeps to its rules and its
// limit, UTF-16 text reads as the same fields as its UTF-8, and pieces change nothing.
#include "config/field_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<dk::FieldReader::Field>;

Fields readAll(dk::FieldReader& reader)
{
    Fields fields;
    while (!reader.atEnd())
        fields.push_back(reader.next());
    return fields;
}

Fields readInPieces(const std::string& text, std::size_t piece, std::size_t longest)
{
    std::size_t given = 0;
    dk::FieldReader reader(
        [&](char* buffer, std::size_t capacity) {
            const std::size_t count = text.copy(buffer, std::min(piece, capacity), given);
            given += count;
            return count;
        },
        longest);
    return readAll(reader);
}

// Whether the bytes are UTF-8 (NUL bytes allowed), and the UTF-16 code units it stands for.
bool toUtf16(const std::string& text, std::u16string* units)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80                   ? 0
                          : lead >= 0xC2 && lead < 0xE0 ? 1
                          : lead >= 0xE0 && lead < 0xF0 ? 2
                          : lead >= 0xF0 && lead < 0xF5 ? 3
                                                        : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size())
            return false;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        if (units != nullptr) {
            if (c >= 0x10000) {
                units->push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                units->push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
                units->push_back(static_cast<char16_t>(c));
            }
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string withMark(const std::u16string& units, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A small limit now and then, so that fields are cut; otherwise the host's.
    const std::size_t longest =
        size > 1 && data[size - 1] % 2 == 0 ? data[size - 2] % 16 : dk::paths::kLongestPathBytes;
    dk::FieldReader reader(text, longest);
    const bool utf16 = reader.encoding() == dk::FieldReader::Encoding::Utf16;
    std::size_t reads = 0;
    Fields fields;
    while (!reader.atEnd()) {
        fields.push_back(reader.next());
        const std::string& field = fields.back().text;
        // Each read takes at least one unit: a reader that stalls would hang start-up.
        if (++reads > size + 1)
            std::abort();
        if (field.find_first_of("\r\n") != std::string::npos)
            std::abort();
        if (field.size() > longest)
            std::abort();
        if (!fields.back().whole && field.size() != longest)
            std::abort(); // a cut field is kept up to its limit
        if (!field.empty() && (field.back() == ' ' || field.back() == '\t') &&
            text.find('"') == std::string::npos && fields.back().whole)
            std::abort(); // trailing blanks stay only inside quotes
        // UTF-16 reads as UTF-8; what stands for no character is a NUL byte.
        if (utf16 && fields.back().whole && !toUtf16(field, nullptr))
            std::abort();
    }
    // Read piece by piece, as a file is, the same text gives the same fields.
    const std::size_t piece = size > 0 ? 1 + data[0] % 7 : 1;
    if (readInPieces(text, piece, longest) != fields)
        std::abort();
    // The same text written as UTF-16, either way round, gives the same fields. (A text that
    // starts with U+FEFF would lose it as a UTF-8 mark, which UTF-16 keeps.)
    std::u16string units;
    if (text.compare(0, 3, "\xEF\xBB\xBF") != 0 && toUtf16(text, &units)) {
        for (const bool bigEndian : {false, true}) {
            dk::FieldReader asUtf16(withMark(units, bigEndian), longest);
            if (readAll(asUtf16) != fields)
                std::abort();
        }
    }
    return 0;
}
