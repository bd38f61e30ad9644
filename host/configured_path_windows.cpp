#include "host/configured_path.h"
#include "host/path_form.h"
#include "host/windows/ansi_text.h"
#include "host/windows/wide_text.h"

#include "host/windows/windows_api.h"

namespace dk::os {

namespace {

std::optional<std::wstring> widen(UINT codePage, const std::string& text, DWORD flags)
{
    if (text.empty())
        return std::wstring();
    const int size = static_cast<int>(text.size());
    const int count = ::MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (count <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    if (::MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), count) != count)
        return std::nullopt;
    return wide;
}

// The short (8.3) form of an existing path, asked for in its "\\?\" form when it is too
// long for the plain call.
std::optional<std::wstring> shortForm(const std::wstring& path)
{
    const std::wstring prefix = L"\\\\?\\";
    const bool driveAbsolute = path.size() > 2 && path[1] == L':' && path[2] == L'\\';
    const std::wstring asked = driveAbsolute && path.size() >= MAX_PATH ? prefix + path : path;
    DWORD needed = ::GetShortPathNameW(asked.c_str(), nullptr, 0);
    for (int attempt = 0; attempt < 2 && needed > 0; ++attempt) {
        std::wstring buffer(needed, L'\0');
        const DWORD count = ::GetShortPathNameW(asked.c_str(), buffer.data(), needed);
        if (count == 0)
            return std::nullopt;
        if (count < needed) {
            buffer.resize(count);
            if (asked.size() != path.size() && buffer.compare(0, prefix.size(), prefix) == 0)
                buffer.erase(0, prefix.size());
            return buffer;
        }
        needed = count; // the path changed between the calls
    }
    return std::nullopt;
}

} // namespace

// Paths inside the program are UTF-8. A field written as bytes is in the ANSI code page
// and is turned into UTF-8; a UTF-8 field (a file with a mark: UTF-16, or UTF-8 as Notepad
// saves it "with BOM") stays as it is. The save-state directory reaches the sprite viewer on
// its command line, which an old tool reads in the ANSI code page, so a directory that the
// code page cannot write is named by its short form, as the target is.
std::optional<std::string> configuredPath(std::string field, FieldText form)
{
    const std::optional<std::wstring> text = form == FieldText::AsWritten
                                                 ? widen(CP_ACP, field, 0)
                                                 : widen(CP_UTF8, field, MB_ERR_INVALID_CHARS);
    if (!text || text->size() > paths::kLongestPath)
        return std::nullopt;
    if (ansiCanWrite(*text))
        return wide::toUtf8(*text);
    const std::optional<std::wstring> shortPath = shortForm(*text);
    if (!shortPath || !ansiCanWrite(*shortPath))
        return std::nullopt;
    return wide::toUtf8(*shortPath);
}

} // namespace dk::os
