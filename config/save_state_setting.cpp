#include "save_state_setting.h"

#include "host.h"

namespace dk {

void readConfiguration(Host& host, std::string& SaveStateDir)
{
    readConfiguration(
        [&host](const std::string& name, std::size_t limit) { return host.readFile(name, limit); },
        [&host](const std::string& text) { host.messageBox(text, kMessageBoxOk, {}); },
        SaveStateDir);
}

} // namespace dk
