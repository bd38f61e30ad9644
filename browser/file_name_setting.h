#pragma once

#include <string>
#include <string_view>

namespace dk {

// What a file-name setting of the file list asks for.
struct FileNameSetting
{
    // The text held a directory part (everything before its last separator).
    bool hasDirectory = false;
    // That directory, absolute (directory_text.h); empty when a relative part has no
    // absolute base to be taken from.
    std::string directory;
    // The new pattern: the part after the last separator when it holds a "*" or a "?";
    // empty when it holds neither, and then the pattern stays as it is.
    std::string pattern;
};

// Splits a file-name setting, after dropping its trailing blanks. A relative directory
// part is taken from the file list's current path. Whether the directory exists is the
// file list's question, not this one's.
FileNameSetting splitFileNameSetting(std::string_view setting, std::string_view currentPath);

} // namespace dk
