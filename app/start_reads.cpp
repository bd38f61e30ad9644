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
    try {
        // In the form the lists ask for it.
        fshelper::askAhead(fshelper::Question::Folder,
                           absoluteDirectory(os::currentDirectory(), {}));
    } catch (const HostError&) {
        // No working directory: the lists show none.
    }
}

} // namespace dk
