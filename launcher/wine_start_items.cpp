#include "launcher/wine_start_items.h"

#include <charconv>

namespace dk {

namespace {

// Has to match the number of items the writer puts out; a field added there needs a place in the
// parser too.
constexpr std::size_t kItemCount = 6;
constexpr const char* kHexDigits = "0123456789ABCDEF";

// Blank, line feed and "%" must stay out of this set: the first two delimit items and lines, the
// third starts an escape. The decoder uses the same set, so widening it changes both directions.
bool staysAsItIs(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '.' || c == '_' || c == '-';
}

// Takes small letters as well, although the encoder writes capitals; -1 marks anything else.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int parsePosition(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one int: "-1" for no pick passes, while "+1", " 1", "1x" and a number
    // too large for int are refused.
    if (text.empty() || error != std::errc() || stop != end)
        throw HostError("not a slot position: " + text);
    return value;
}

} // namespace

std::string percentEncode(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, a byte above 0x7F would be negative and index outside the digit
        // table.
        const auto byte = static_cast<unsigned char>(c);
        if (staysAsItIs(byte)) {
            text += c;
        } else {
            text += '%';
            // The high half comes first: a blank, 0x20, gives "%20", and the two UTF-8 bytes C3 A9
            // give "%C3%A9".
            text += kHexDigits[byte >> 4];
            text += kHexDigits[byte & 0x0F];
        }
    }
    return text;
}

std::string percentDecode(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (staysAsItIs(static_cast<unsigned char>(text[i]))) {
            bytes += text[i];
            continue;
        }
        if (text[i] != '%')
            throw HostError("an unencoded byte in " + text);
        // An escape cut off by the end of the text, such as "%4", gets -1 for the absent digit and
        // is refused below.
        const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            throw HostError("a broken escape in " + text);
        // For "%2E" this is 2 * 16 + 14 = 46, the code of ".".
        bytes += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step passes the "%".
        i += 2;
    }
    return bytes;
}

std::vector<std::string> wineStartItems(const WineStart& start)
{
    const CommandSources& sources = start.sources;
    // The flag and the number need no encoding, as digits and "-" stand for themselves. The order
    // is that of the indexes in parseWineStartItems.
    return {percentEncode(start.toolPath),        percentEncode(start.program),
            percentEncode(sources.ShortTarget),   sources.withPalette ? "1" : "0",
            std::to_string(sources.slotPosition), percentEncode(sources.SaveStateDir)};
}

WineStart parseWineStartItems(const std::vector<std::string>& items)
{
    if (items.size() != kItemCount)
        throw HostError("expected " + std::to_string(kItemCount) + " items, got " +
                        std::to_string(items.size()));
    if (items[3] != "0" && items[3] != "1")
        throw HostError("not a palette flag: " + items[3]);
    WineStart start;
    start.toolPath = percentDecode(items[0]);
    start.program = percentDecode(items[1]);
    start.sources.ShortTarget = percentDecode(items[2]);
    start.sources.withPalette = items[3] == "1";
    start.sources.slotPosition = parsePosition(items[4]);
    start.sources.SaveStateDir = percentDecode(items[5]);
    return start;
}

std::string wineStartRequest(const WineStart& start)
{
    const std::vector<std::string> items = wineStartItems(start);
    std::string line = items.front();
    for (std::size_t i = 1; i < items.size(); ++i)
        line += ' ' + items[i];
    return line + '\n';
}

namespace {

std::vector<std::string> itemsOf(const std::string& line)
{
    // Starting with one empty item keeps empty fields: "a  b" gives "a", "" and "b", and a blank
    // at the end gives an empty last item. Joining blanks together would shift the items after an
    // empty path.
    std::vector<std::string> items(1);
    for (const char c : line) {
        if (c == ' ')
            items.emplace_back();
        else
            items.back() += c;
    }
    return items;
}

constexpr const char* kRefused = "refused";

} // namespace

WineStart parseWineStartRequest(const std::string& line)
{
    // The line must come without its ending line feed, which would stay in the last item and be
    // refused as an unencoded byte.
    return parseWineStartItems(itemsOf(line));
}

std::string wineRefusalReport(const WineRefusal& refusal)
{
    std::string line = std::string(kRefused) + ' ' + percentEncode(refusal.program);
    // The second path of a pair may be empty, when Wine names no file; its blank is still written,
    // so the pairs stay aligned.
    for (const WineRefusal::Path& path : refusal.paths)
        line += ' ' + percentEncode(path.meant) + ' ' + percentEncode(path.winesFile);
    return line + '\n';
}

WineRefusal parseWineRefusalReport(const std::string& line)
{
    const std::vector<std::string> items = itemsOf(line);
    // The word, the program and at least one pair make four items, and further pairs keep the
    // count even; a refusal without paths is not accepted.
    if (items.size() < 4 || items.size() % 2 != 0 || items[0] != kRefused)
        throw HostError("not a refusal: " + line);
    WineRefusal refusal;
    refusal.program = percentDecode(items[1]);
    for (std::size_t i = 2; i < items.size(); i += 2)
        refusal.paths.push_back({percentDecode(items[i]), percentDecode(items[i + 1])});
    return refusal;
}

} // namespace dk
