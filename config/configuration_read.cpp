#include "configuration_read.h"

#include "field_reader.h"
#include "paths.h"

namespace dk {

void readConfiguration(const ReadFileOperation& readFile,
                       const std::function<void(const std::string& text)>& warn,
                       std::string& SaveStateDir, const std::string& name)
{
    try {
        readFile(name, [&SaveStateDir](const os::ByteSource& source) {
            FieldReader reader(source);
            while (!reader.atEnd())
                SaveStateDir = reader.next();
        });
    } catch (const HostError&) {
        warn(kMissingConfigurationWarning);
    }
}

std::string configurationFileName(bool startedWithPath, bool inWorkingDirectory,
                                  const std::string& programDirectory)
{
    if (!startedWithPath || inWorkingDirectory || programDirectory.empty())
        return kConfigurationFile;
    return paths::join(programDirectory, kConfigurationFile);
}

} // namespace dk
