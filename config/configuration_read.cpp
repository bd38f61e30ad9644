#include "configuration_read.h"

#include "field_reader.h"
#include "os.h"

namespace dk {

std::string lastField(std::string text, std::string before)
{
    FieldReader reader(std::move(text));
    std::string field = std::move(before);
    while (!reader.atEnd())
        field = reader.next();
    return field;
}

void readConfiguration(const ReadFileOperation& readFile,
                       const std::function<void(const std::string& text)>& warn,
                       std::string& SaveStateDir)
{
    std::string bytes;
    try {
        bytes = readFile(kConfigurationFile, kConfigurationFileLimit);
    } catch (const HostError&) {
        warn(kMissingConfigurationWarning);
        return;
    }
    SaveStateDir = lastField(std::move(bytes), std::move(SaveStateDir));
}

} // namespace dk
