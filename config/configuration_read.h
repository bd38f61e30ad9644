#pragma once

#include "host/configured_path.h"
#include "host/os.h"

#include <functional>
#include <optional>
#include <string>

namespace dk {

inline constexpr const char* kConfigurationFile = "dunekite.ini";
inline constexpr const char* kMissingConfigurationWarning =
    "WARNING: The DuneKite.ini file is missing";

// Reads a file named relative to the working directory by handing `read` a source of its
// bytes; throws HostError when the file cannot be opened, read or closed.
using ReadFileOperation = std::function<void(
    const std::string& name, const std::function<void(const os::ByteSource& source)>& read)>;

// A field as a path of the host, or none when no path can hold it (Host::configuredPath()).
using ConfiguredPathOperation =
    std::function<std::optional<std::string>(std::string field, os::FieldText form)>;

// The configuration read: the fields of "dunekite.ini" as they stream in (field rules and
// encodings: field_reader.h), each read whole into SaveStateDir, so that the last one
// stays. A read that fails keeps the last field read whole (nothing when the file did not
// open) and calls `warn` once with the warning's text, after the file is closed.
// A field that no path can hold (a NUL byte, longer than the host's longest path, or
// not to be written in the program's text: `pathOf`) puts back what
// SaveStateDir held before the read; when it is the last field, the file counts as
// unreadable and `warn` is called too. Nothing is ever cut to fit.
void readConfiguration(const ReadFileOperation& readFile, const ConfiguredPathOperation& pathOf,
                       const std::function<void(const std::string& text)>& warn,
                       std::string& SaveStateDir, const std::string& name = kConfigurationFile);

// Which "dunekite.ini" to read: the one in the working directory, as always. Started with a
// path, DuneKite may have been started in that path's folder ("Open with" in a file manager),
// where no dunekite.ini lies: only then the one in the program's own folder, as the program's
// own shortcut would have found it.
std::string configurationFileName(bool startedWithPath, bool inWorkingDirectory,
                                  const std::string& programDirectory);

} // namespace dk
