#include "launcher/short_file_name.h"

#include "host/host.h"

namespace dk {

std::string GetShortFileName(std::string FileName, Host& host)
{
    return host.shortPathName(FileName).value_or(std::string());
}

} // namespace dk
