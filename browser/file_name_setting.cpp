#include "browser/file_name_setting.h"

#include "browser/directory_text.h"
#include "host/paths.h"

namespace dk {

FileNameSetting splitFileNameSetting(std::string_view setting, std::string_view currentPath)
{
    while (!setting.empty() && setting.back() == ' ')
        setting.remove_suffix(1);

    FileNameSetting result;
    std::string_view namePart = setting;
    const std::size_t cut = setting.find_last_of(paths::separator);
    if (cut != std::string_view::npos) {
        result.hasDirectory = true;
        // The separator stays with the directory part, so that "/*.smc" names the root.
        result.directory = absoluteDirectory(setting.substr(0, cut + 1), currentPath);
        namePart = setting.substr(cut + 1);
    }
    if (namePart.find_first_of("*?") != std::string_view::npos)
        result.pattern = std::string(namePart);
    return result;
}

} // namespace dk
