// Any text typed into the filter box, against any current path: the split gives a
// directory in the lists' form and a pattern that is the typed name part.
#include "browser/file_name_setting.h"
#include "host/paths.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Judges the text alone: a root passes at once, and anything else must be free of a trailing
// separator, doubled separators and "." or ".." components.
bool inListForm(const std::string& directory)
{
    using dk::paths::separator;
    if (!dk::paths::isAbsolute(directory))
        return false;
    if (dk::paths::isRoot(directory))
        return true;
    if (directory.back() == separator)
        return false;
    const std::string sep(1, separator);
    // These need a separator on both sides, so "/a/../b" fails here, "/a/.." only at the suffix
    // test below, and "/a/..b" passes both.
    for (const std::string& bad : {sep + sep, sep + "." + sep, sep + ".." + sep})
        if (directory.find(bad) != std::string::npos)
            return false;
    // The size test comes first because the subtraction would wrap round on a shorter text and
    // compare would throw.
    for (const std::string& end : {sep + ".", sep + ".."})
        if (directory.size() >= end.size() &&
            directory.compare(directory.size() - end.size(), end.size(), end) == 0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    // Without a NUL, cut is npos and the whole input becomes the setting; "a*", NUL, "/b" gives
    // setting "a*" and current "/b".
    const std::string setting = input.substr(0, cut);
    const std::string current = cut == std::string::npos ? "/" : input.substr(cut + 1);

    const dk::FileNameSetting split = dk::splitFileNameSetting(setting, current);

    if (split.hasDirectory != (setting.find(dk::paths::separator) != std::string::npos))
        std::abort();
    if (!split.directory.empty() && !inListForm(split.directory))
        std::abort();
    if (!split.pattern.empty()) {
        if (split.pattern.find_first_of("*?") == std::string::npos)
            std::abort();
        if (split.pattern.find(dk::paths::separator) != std::string::npos)
            std::abort();
        if (split.pattern.back() == ' ')
            std::abort(); // trailing blanks are dropped first
        // The pattern must be one unbroken piece of the setting: cut out, not rewritten.
        if (setting.find(split.pattern) == std::string::npos)
            std::abort();
    }
    return 0;
}
