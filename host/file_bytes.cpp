#include "os.h"

#include <algorithm>

namespace dk::os {

namespace {

constexpr std::size_t kPiece = 64 * 1024;

} // namespace

std::string readFileBytes(const std::string& name, std::size_t limit)
{
    InputFile file(name);
    std::string bytes;
    for (;;) {
        // One byte past the limit is enough to know the file is too big.
        const std::size_t wanted = std::min(kPiece, limit + 1 - bytes.size());
        const std::size_t kept = bytes.size();
        bytes.resize(kept + wanted);
        const std::size_t got = file.read(bytes.data() + kept, wanted);
        bytes.resize(kept + got);
        if (got == 0)
            break;
        if (bytes.size() > limit)
            throw HostError("cannot read " + name + ": more than " + std::to_string(limit) +
                            " bytes");
    }
    file.close();
    return bytes;
}

} // namespace dk::os
