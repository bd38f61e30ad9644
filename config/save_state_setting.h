#pragma once

#include <string>

namespace dk {

class Host;

inline constexpr const char* kConfigurationFile = "dunekite.ini";
inline constexpr const char* kMissingConfigurationWarning =
    "WARNING: The DuneKite.ini file is missing";

// Reads "dunekite.ini" in the working directory; its last field becomes SaveStateDir.
// Any failure stops the read, keeps what SaveStateDir held and shows one warning.
void readConfiguration(Host& host, std::string& SaveStateDir);

} // namespace dk
