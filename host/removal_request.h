#pragma once

#include "host/os.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a remover process is told on its standard input: a private folder and the entries
// made in it, to remove once the program it watches has ended. On Windows a DOSBox may
// outlive DuneKite, and the system's wait on it would end with DuneKite.
namespace dk {

struct RemovalRequest
{
    std::string folder; // absolute
    std::vector<FolderEntry> made;
    bool operator==(const RemovalRequest&) const = default;
};

std::string encodeRemoval(const RemovalRequest& request);

// None unless the bytes are one whole request: an absolute folder, then entries whose names
// stay inside it (no empty, absolute or ".." part), nothing after.
std::optional<RemovalRequest> decodeRemoval(std::string_view bytes);

} // namespace dk
