#include "save_state_setting.h"

#include "host.h"

namespace dk {

void readConfiguration(Host& host, std::string& SaveStateDir)
{
    std::unique_ptr<TextFile> file;
    try {
        file = host.openTextFile(kConfigurationFile);
        while (!file->atEnd())
            SaveStateDir = file->readField();
        file->close();
        return;
    } catch (const HostError&) {
    }
    if (file) {
        try {
            file->close();
        } catch (const HostError&) {
            // Already failing: the warning below says all there is to say.
        }
    }
    host.messageBox(kMissingConfigurationWarning, kMessageBoxOk, {});
}

} // namespace dk
