#pragma once

#include "config/configuration_read.h"

#include <string>

namespace dk {

class Host;

// Reads "dunekite.ini" (in the working directory, unless named otherwise) through the host;
// its last field becomes SaveStateDir. Any failure keeps what SaveStateDir held and shows
// one warning.
void readConfiguration(Host& host, std::string& SaveStateDir,
                       const std::string& name = kConfigurationFile);

} // namespace dk
