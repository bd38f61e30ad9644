#include "save_state_setting.h"

#include "host.h"

namespace dk {

void readConfiguration(Host& host, std::string& SaveStateDir)
{
    readConfiguration(
        [&host](const std::string& name,
                const std::function<void(const os::ByteSource& source)>& read) {
            host.readFile(name, read);
        },
        [&host](const std::string& text) { host.messageBox(text, kMessageBoxOk, {}); },
        SaveStateDir);
}

} // namespace dk
