#include "config/configuration_read.h"

#include "config/field_reader.h"
#include "host/paths.h"

#include <optional>

namespace dk {

namespace {

// The field as a path, or nothing when no path can hold it: a field longer than the
// reader keeps, or one with a NUL byte, which no host's paths have (and which would cut
// the tool's command line short on Windows).
std::optional<std::string> pathOfField(FieldReader::Field field, os::FieldText form,
                                       const ConfiguredPathOperation& pathOf)
{
    if (!field.whole || field.text.find('\0') != std::string::npos)
        return std::nullopt;
    return pathOf(std::move(field.text), form);
}

} // namespace

void readConfiguration(const ReadFileOperation& readFile, const ConfiguredPathOperation& pathOf,
                       const std::function<void(const std::string& text)>& warn,
                       std::string& SaveStateDir, const std::string& name)
{
    const std::string before = SaveStateDir;
    bool lastFieldIsAPath = true;
    try {
        readFile(name, [&](const os::ByteSource& source) {
            FieldReader reader(source);
            // A file with a mark says it is Unicode: its fields are UTF-8, whatever the
            // host's own encoding.
            const os::FieldText form = reader.encoding() == FieldReader::Encoding::AsWritten
                                           ? os::FieldText::AsWritten
                                           : os::FieldText::Utf8;
            while (!reader.atEnd()) {
                std::optional<std::string> path = pathOfField(reader.next(), form, pathOf);
                lastFieldIsAPath = path.has_value();
                // A field no path can hold is kept in no form, neither cut nor as it was.
                SaveStateDir = path ? std::move(*path) : before;
            }
        });
    } catch (const HostError&) {
        warn(kMissingConfigurationWarning);
        return;
    }
    if (!lastFieldIsAPath)
        warn(kMissingConfigurationWarning);
}

std::string configurationFileName(bool startedWithPath, bool inWorkingDirectory,
                                  const std::string& programDirectory)
{
    if (!startedWithPath || inWorkingDirectory || programDirectory.empty())
        return kConfigurationFile;
    return paths::join(programDirectory, kConfigurationFile);
}

} // namespace dk
