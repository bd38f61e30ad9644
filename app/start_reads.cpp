#include "start_reads.h"

#include "configuration_read.h"
#include "directory_text.h"
#include "fs_helper.h"
#include "os.h"
#include "os_entries.h"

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
