#pragma once

#include "configuration_read.h"

#include <string>

namespace dk {

class Host;

// Reads "dunekite.ini" in the working directory through the host; its last field becomes
// SaveStateDir. Any failure keeps what SaveStateDir held and shows one warning.
void readConfiguration(Host& host, std::string& SaveStateDir);

} // namespace dk
