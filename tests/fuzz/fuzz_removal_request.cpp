// Anything on a remover's input: refused, or a request whose names stay inside its folder
// and which encodes back to the very bytes.
#include "removal_request.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<dk::RemovalRequest> request = dk::decodeRemoval(bytes);
    if (!request)
        return 0;
    if (dk::encodeRemoval(*request) != bytes)
        std::abort();
    for (const dk::FolderEntry& entry : request->made)
        if (entry.name.empty() || entry.name.find("..") == 0)
            std::abort();
    return 0;
}
