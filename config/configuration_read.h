#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace dk {

inline constexpr const char* kConfigurationFile = "dunekite.ini";
inline constexpr const char* kMissingConfigurationWarning =
    "WARNING: The DuneKite.ini file is missing";

// The most a configuration file may hold: one directory path, written by hand, is a few
// hundred bytes; anything near this size is no configuration file.
inline constexpr std::size_t kConfigurationFileLimit = 1024 * 1024;

// The last field of the text (field rules: field_reader.h), or `before` when it has none.
std::string lastField(std::string text, std::string before);

// The configuration read: the bytes of "dunekite.ini" from `readFile` (which throws
// HostError when it cannot give them), their last field into SaveStateDir. A failed read
// keeps what SaveStateDir held and calls `warn` once with the warning's text.
// Gives the bytes of a file named relative to the working directory, no more than `limit`.
using ReadFileOperation = std::function<std::string(const std::string& name, std::size_t limit)>;

void readConfiguration(const ReadFileOperation& readFile,
                       const std::function<void(const std::string& text)>& warn,
                       std::string& SaveStateDir);

} // namespace dk
