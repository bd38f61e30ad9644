#include "configuration_read.h"

#include "field_reader.h"

namespace dk {

void readConfiguration(const ReadFileOperation& readFile,
                       const std::function<void(const std::string& text)>& warn,
                       std::string& SaveStateDir)
{
    try {
        readFile(kConfigurationFile, [&SaveStateDir](const os::ByteSource& source) {
            FieldReader reader(source);
            while (!reader.atEnd())
                SaveStateDir = reader.next();
        });
    } catch (const HostError&) {
        warn(kMissingConfigurationWarning);
    }
}

} // namespace dk
