// Anything on a remover's input: refused, or a request whose names stay inside its folder
// and which encodes back to the very bytes.
#include "host/removal_request.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Said another way than the decoder says it: with both separators as "/" and one at each
// end, no empty, "." or ".." part shows as "//", "/./" or "/../"; and no drive.
bool inside(std::string_view name)
{
    std::string wrapped = "/" + std::string(name) + "/";
    std::replace(wrapped.begin(), wrapped.end(), '\\', '/');
    for (const char* part : {"//", "/./", "/../", ":"})
        if (wrapped.find(part) != std::string::npos)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<dk::RemovalRequest> request = dk::decodeRemoval(bytes);
    if (!request)
        return 0;
    if (dk::encodeRemoval(*request) != bytes)
        std::abort();
    for (const dk::FolderEntry& entry : request->made)
        if (!inside(entry.name))
            std::abort();
    return 0;
}
