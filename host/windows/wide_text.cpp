/*
 * Converts text between UTF-8 and UTF-16 by hand, and puts on or takes off the prefix of extended
 * paths. fromUtf8() walks its input through decodeOne(), which yields a code point and the number
 * of bytes to step over; toUtf8() joins surrogate pairs and leaves the byte layout of what is not
 * ASCII to appendUtf8(). Neither direction reports an error: bad bytes become U+FFFD and lone
 * surrogates pass through.
 */
#include "wide_text.h"

namespace dk::wide {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// One code point from the front of `text`, and how many bytes it took. Overlong forms and
// values past U+10FFFF are refused; surrogate code points are taken (WTF-8), so that a
// lone surrogate toUtf8() wrote comes back.
char32_t decodeOne(std::string_view text, std::size_t& used)
{
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    // Every refusal below leaves this at 1, so the caller steps over the lead byte alone and tries
    // again at the next: a cut "E2 82" gives two U+FFFD.
    used = 1;
    if (lead < 0x80)
        return lead;
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return kReplacement;
    }
    if (text.size() < length)
        return kReplacement;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte))
            return kReplacement;
        value = (value << 6) | (byte & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90
    // 80 80 to 0x110000.
    if (value < smallest || value > 0x10FFFF)
        return kReplacement;
    used = length;
    return value;
}

void appendUtf8(char32_t value, std::string& out)
{
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr std::wstring_view kExtended = L"\\\\?\\";
constexpr std::wstring_view kExtendedUnc = L"\\\\?\\UNC\\";

bool startsWith(std::wstring_view text, std::wstring_view front)
{
    return text.substr(0, front.size()) == front;
}

} // namespace

std::wstring fromUtf8(std::string_view text)
{
    std::wstring wide;
    // Enough for any input, since no sequence gives more UTF-16 units than it has bytes.
    wide.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t used = 1;
        const char32_t value = decodeOne(text.substr(at), used);
        at += used;
        if (value >= 0x10000) {
            // For U+1F600 the rest is 0xF600: its upper bits, 0x3D, give D83D and its lower ten,
            // 0x200, give DE00.
            wide += static_cast<wchar_t>(0xD800 + ((value - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(value);
        }
    }
    return wide;
}

void toUtf8(std::wstring_view text, std::string& out)
{
    out.clear();
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char32_t unit = static_cast<char16_t>(text[at]);
        if (unit < 0x80) {
            out += static_cast<char>(unit);
            continue;
        }
        if (isHighSurrogate(unit) && at + 1 < text.size() &&
            isLowSurrogate(static_cast<char16_t>(text[at + 1]))) {
            // The increment takes the low half as well, so that the loop does not write it a
            // second time.
            const char32_t low = static_cast<char16_t>(text[++at]);
            appendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
            continue;
        }
        // A lone surrogate ends up here too and takes three bytes: D800 becomes ED A0 80.
        appendUtf8(unit, out);
    }
}

std::string toUtf8(std::wstring_view text)
{
    std::string out;
    toUtf8(text, out);
    return out;
}

std::wstring extendedForm(std::wstring_view fullPath)
{
    // Must come before the network test, as this prefix also begins with two backslashes.
    if (startsWith(fullPath, kExtended))
        return std::wstring(fullPath);
    if (startsWith(fullPath, L"\\\\"))
        return std::wstring(kExtendedUnc) + std::wstring(fullPath.substr(2));
    return std::wstring(kExtended) + std::wstring(fullPath);
}

std::wstring withoutExtendedPrefix(std::wstring_view path)
{
    // The longer prefix goes first: it begins with the shorter one, which would leave
    // "UNC\server\share" of a network path.
    if (startsWith(path, kExtendedUnc))
        return L"\\\\" + std::wstring(path.substr(kExtendedUnc.size()));
    if (startsWith(path, kExtended))
        return std::wstring(path.substr(kExtended.size()));
    return std::wstring(path);
}

} // namespace dk::wide
