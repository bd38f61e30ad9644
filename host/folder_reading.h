#pragma once

#include <string>
#include <string_view>

namespace dk {

// Hears the entries of a folder being read, on the thread that asked for the reading, as
// they come: a folder on a slow file system shows its first names long before its last.
class FolderListener
{
public:
    virtual ~FolderListener() = default;

    // One entry that is not hidden; the name is valid only during the call.
    virtual void entry(std::string_view name, bool isDirectory) = 0;
    // The entries so far came together; more may follow.
    virtual void batchEnded() {}
    // The last call: `problem` is empty when the folder was read whole, else the reason it
    // was not (the entries heard stay what they were).
    virtual void ended(const std::string& problem) = 0;
};

// A reading under way. Dropping it ends the reading for its listener, which hears nothing
// more, whether the file system has answered or not.
class FolderReading
{
public:
    virtual ~FolderReading() = default;
};

} // namespace dk
