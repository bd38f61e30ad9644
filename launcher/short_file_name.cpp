#include "short_file_name.h"

namespace dk {

namespace {

constexpr std::size_t kBufferSize = 165;
constexpr unsigned long kCapacity = 164;

// A path that grows between two asks could outrun the second buffer too.
constexpr int kMaxAsks = 4;

} // namespace

std::string GetShortFileName(std::string FileName, const ShortPathQuery& query)
{
    std::string buffer(kBufferSize, '\0');
    unsigned long capacity = kCapacity;
    for (int ask = 0; ask < kMaxAsks; ++ask) {
        const unsigned long count = query(FileName, buffer.data(), capacity);
        if (count <= capacity)
            return buffer.substr(0, count);
        buffer.assign(count, '\0');
        capacity = count;
    }
    return {};
}

} // namespace dk
