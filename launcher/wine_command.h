#pragma once

#include "host/os.h"
#include "launcher/wine_start_items.h"

#include <functional>
#include <optional>
#include <string>

namespace dk {

// How Wine names the Linux program's paths (host/wine_paths.h in the real helper).
struct WineNames
{
    // The short form of a Unix path's Wine form; none when it has none.
    std::function<std::optional<std::string>(const std::string& unixPath)> shortPathName;
    // The Wine (DOS) form of a Unix path; empty when there is none.
    std::function<std::string(const std::string& unixPath)> dosPath;
    // The Unix path Wine resolves a DOS path to; empty when there is none.
    std::function<std::string(const std::string& dosPath)> unixPath;
};

// A request whose paths Wine would resolve to other files than the Linux program meant:
// no tool may start on it.
class WineHandOverRefused : public HostError
{
public:
    explicit WineHandOverRefused(WineRefusal refused);
    WineRefusal refusal;
};

// A Unix path with empty and "." components and each ".." with the component before it
// taken out, as Wine takes them out of the DOS form; without a "/" at the end. A
// relative path stays as it is.
std::string lexicallyNormal(const std::string& unixPath);

// The save-state directory as a tool under Wine is given it: a Linux path (one that
// begins with "/") as the Wine short form of that directory, or its plain (long) Wine
// form when the directory has no short form (nothing is there); anything else, such as a
// Windows path "C:\ZSNES", as written. `exists` tells the short form, which Wine found
// a directory for: only then can Wine have taken another one than meant.
struct WindowsDirectory
{
    std::string path;
    bool exists = false;
};
WindowsDirectory windowsSaveStateDir(const std::string& SaveStateDir, const WineNames& wine);

// The Windows command line of a tool that Wine starts for the Linux program, built with
// the launcher's own code from what the Linux click built its command line from: the
// target's short form as Wine gives it, the palette derived on that short form, and the
// tool file's short form as the program to run. Every path it hands over (the tool file,
// the target, the save-state directory of a ticked palette) is checked to resolve in Wine
// to the very file meant: Linux names differ by case, Wine's do not, so two files whose
// names differ only in case share one short name. Throws WineHandOverRefused when one does
// not, HostError for an unknown tool or a tool file that Wine has no name for.
ProcessCommand windowsToolCommand(const WineStart& start, const WineNames& wine);

} // namespace dk
