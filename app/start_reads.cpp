#include "app/start_reads.h"

#include "browser/directory_text.h"
#include "config/configuration_read.h"
#include "host/fs_helper.h"
#include "host/os.h"
#include "host/os_entries.h"

namespace dk {

void askStartReadsAhead()
{
    fshelper::askAhead(fshelper::Question::Read, kConfigurationFile);
    // In the form the lists ask for it. No working directory: the lists show none.
    if (const std::optional<std::string> working = os::currentDirectory().path)
        fshelper::askAhead(fshelper::Question::Folder, absoluteDirectory(*working, {}));
}

} // namespace dk
