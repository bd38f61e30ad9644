#pragma once

#include <string>

namespace dk {

// How a user of this host gets DOSBox, and where DuneKite looks for it: the sentences that
// follow "sv.exe is a DOS program." in the box.
std::string dosBoxAdvice();

} // namespace dk
