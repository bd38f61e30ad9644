#include "app/program_options.h"

namespace dk {

namespace {

const char* const kHelp =
    "Usage: dunekite [PATH]\n"
    "Start Zembrot's sprite viewer (sv.exe), background mapper (bgmapper.exe) and tile\n"
    "viewer (tmv.exe) on a Super Nintendo ROM or ZSNES save state picked in one window.\n"
    "\n"
    "With PATH, a file, the lists open on its folder with the file selected; a folder,\n"
    "they open there. PATH may be a file:// URI of this computer.\n"
    "The save-state folder is read from dunekite.ini in the working directory (started\n"
    "with PATH and none there, from the program's own folder).\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "      --         end the options: a PATH that begins with \"-\" follows it\n";

const char* const kVersionRest =
    "Copyright (C) The DuneKite developers.\n"
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

} // namespace

std::optional<std::string> optionAnswer(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help")
            return std::string(kHelp);
        if (argument == "--version")
            return std::string("dunekite (DuneKite Larkspan Edition) ") + DUNEKITE_VERSION + "\n" +
                   kVersionRest;
    }
    return std::nullopt;
}

std::vector<std::string> withoutOptionsEnd(std::vector<std::string> arguments)
{
    if (!arguments.empty() && arguments.front() == "--")
        arguments.erase(arguments.begin());
    return arguments;
}

} // namespace dk
