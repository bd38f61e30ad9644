#include "host/removal_request.h"

#include "host/helper_frames.h"
#include "host/paths.h"

namespace dk {

namespace {

constexpr char kFolder = 'F';
constexpr char kEntry = 'E'; // one byte: the kind, as FolderEntry::Kind counts
constexpr char kName = 'N';
constexpr char kContent = 'C';
constexpr char kEnd = 'Z';

// A name made by the start plan: parts between "/" or "\", none empty, "." or "..", no
// drive: whatever it says, it is inside the folder.
bool staysInside(std::string_view name)
{
    if (name.empty() || name.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    for (;;) {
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

std::string encodeRemoval(const RemovalRequest& request)
{
    std::string out;
    frames::append(out, kFolder, request.folder);
    for (const FolderEntry& entry : request.made) {
        frames::append(out, kEntry, std::string(1, static_cast<char>(entry.kind)));
        frames::append(out, kName, entry.name);
        frames::append(out, kContent, entry.content);
    }
    frames::append(out, kEnd, {});
    return out;
}

std::optional<RemovalRequest> decodeRemoval(std::string_view bytes)
{
    frames::Reader reader;
    reader.feed(bytes.data(), bytes.size());
    char kind = 0;
    std::string_view data;
    RemovalRequest request;
    if (!reader.next(kind, data) || kind != kFolder || !paths::isAbsolute(data))
        return std::nullopt;
    request.folder = std::string(data);
    for (;;) {
        if (!reader.next(kind, data))
            return std::nullopt;
        if (kind == kEnd)
            break;
        if (kind != kEntry || data.size() != 1 ||
            static_cast<unsigned char>(data[0]) > static_cast<unsigned char>(FolderEntry::Kind::file))
            return std::nullopt;
        FolderEntry entry;
        entry.kind = static_cast<FolderEntry::Kind>(data[0]);
        if (!reader.next(kind, data) || kind != kName || !staysInside(data))
            return std::nullopt;
        entry.name = std::string(data);
        if (!reader.next(kind, data) || kind != kContent)
            return std::nullopt;
        entry.content = std::string(data);
        request.made.push_back(std::move(entry));
    }
    // Nothing may follow the end: what was read, written again, is all there is.
    if (encodeRemoval(request).size() != bytes.size())
        return std::nullopt;
    return request;
}

} // namespace dk
