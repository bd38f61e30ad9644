#include "configured_path.h"
#include "path_form.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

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

// The text in the ANSI code page, or nothing when the code page cannot write all of it
// (no best-fit look-alikes: a path spelt with them names another file).
std::optional<std::string> toAnsi(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    // A code page of UTF-8 writes everything, and takes no default character.
    const bool utf8 = ::GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* const defaultUsed = utf8 ? nullptr : &usedDefault;
    const int size = static_cast<int>(wide.size());
    const int count =
        ::WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, defaultUsed);
    if (count <= 0 || usedDefault)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(count), '\0');
    if (::WideCharToMultiByte(CP_ACP, flags, wide.data(), size, text.data(), count, nullptr,
                              defaultUsed) != count ||
        usedDefault)
        return std::nullopt;
    return text;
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

// Paths inside the program are in the ANSI code page. A field written as bytes is
// already in it; a UTF-8 field (a file with a mark: UTF-16, or UTF-8 as Notepad saves it
// "with BOM") is turned into it, and a directory that the code page cannot write is named
// by its short form, which an old tool can open, as the names in the lists are.
std::optional<std::string> configuredPath(std::string field, FieldText form)
{
    if (form == FieldText::AsWritten) {
        const std::optional<std::wstring> wide = widen(CP_ACP, field, 0);
        if (!wide || wide->size() > paths::kLongestPath)
            return std::nullopt;
        return field;
    }
    const std::optional<std::wstring> wide = widen(CP_UTF8, field, MB_ERR_INVALID_CHARS);
    if (!wide || wide->size() > paths::kLongestPath)
        return std::nullopt;
    if (std::optional<std::string> ansi = toAnsi(*wide))
        return ansi;
    if (const std::optional<std::wstring> shortPath = shortForm(*wide))
        return toAnsi(*shortPath);
    return std::nullopt;
}

} // namespace dk::os
