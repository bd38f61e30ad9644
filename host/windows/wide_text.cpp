#include "host/windows/wide_text.h"

#include "text/utf8.h"

namespace dk::wide {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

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
    wide.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        // Overlong forms and values past U+10FFFF are refused; surrogates are taken, so
        // that a lone surrogate toUtf8() wrote comes back.
        const utf8::Decoded decoded = utf8::decodeAt(text, at, utf8::Surrogates::Kept);
        const char32_t value = decoded.length == 0 ? kReplacement : decoded.code;
        at += decoded.length == 0 ? 1 : decoded.length;
        if (value >= 0x10000) {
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
            const char32_t low = static_cast<char16_t>(text[++at]);
            utf8::append(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
            continue;
        }
        utf8::append(unit, out);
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
