#include "config/save_state_setting.h"

#include "host/host.h"

namespace dk {

void readConfiguration(Host& host, std::string& SaveStateDir, const std::string& name)
{
    readConfiguration(
        [&host](const std::string& file,
                const std::function<void(const os::ByteSource& source)>& read) {
            host.readFile(file, read);
        },
        [&host](std::string field, os::FieldText form) {
            return host.configuredPath(std::move(field), form);
        },
        [&host](const std::string& text) { host.messageBox(text, MessageBoxStyle::Ok, {}); },
        SaveStateDir, name);
}

} // namespace dk
