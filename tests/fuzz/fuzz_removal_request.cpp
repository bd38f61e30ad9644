// Anything on a remover's input: refused, or a request whose names stay inside its folder
// and which encodes back to the very bytes.
#include "host/removal_request.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Every part between separators names something inside: none empty, "." or "..", no drive.
bool inside(std::string_view name)
{
    if (name.find(':') != std::string_view::npos)
        return false;
    for (std::size_t start = 0;;) {
        const std::size_t end = name.find_first_of("/\\", start);
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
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
