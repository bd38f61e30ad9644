#include "launcher/start_notice_texts.h"

namespace dk {

// The places named are those the search takes (host/dosbox_search_windows.h); beside
// dunekite.exe is the one that needs no installer.
std::string dosBoxAdvice()
{
    return "64-bit Windows cannot run it itself; starting it needs DOSBox (DOSBox 0.74-3, DOSBox "
           "Staging or DOSBox-X). Put DOSBox.exe beside dunekite.exe, or install DOSBox where its "
           "installer puts it, or put its folder on PATH.";
}

} // namespace dk
