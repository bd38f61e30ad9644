#pragma once

#include <string>
#include <string_view>

// Names inside DuneKite are UTF-8 on every host; Windows names are UTF-16. These convert at
// the wide calls, by hand rather than through the code-page calls, so that every name
// Windows can hold comes back to the same UTF-16: a lone surrogate, which NTFS allows in a
// name and which UTF-8 has no form for, travels as the three bytes UTF-8 would give that
// code point (WTF-8), so such a file is still listed, opened and asked for its short form.
namespace dk::wide {

// The UTF-16 of UTF-8 text; a byte that starts no valid sequence becomes U+FFFD.
std::wstring fromUtf8(std::string_view text);

// The UTF-8 of UTF-16 text, appended to `out` (cleared first). Lone surrogates are kept.
void toUtf8(std::wstring_view text, std::string& out);
std::string toUtf8(std::wstring_view text);

// The form a path takes to pass MAX_PATH: "\\?\C:\..." for a drive path and
// "\\?\UNC\server\share\..." for a network one. `fullPath` must already be whole and
// normalised (GetFullPathNameW's result); a path already in that form stays as it is.
std::wstring extendedForm(std::wstring_view fullPath);

// The path without the "\\?\" or "\\?\UNC\" in front that extendedForm() puts there.
std::wstring withoutExtendedPrefix(std::wstring_view path);

} // namespace dk::wide
