#pragma once

#include <string>
#include <vector>

namespace dk {

// What the browser's decisions ask of the list services: the drives the drive list offers,
// the working directory, and whether a directory exists. Reading a directory's entries is
// the lists' own business when they draw.
class ListServices
{
public:
    virtual ~ListServices() = default;

    virtual std::vector<std::string> drives() = 0;
    // The root of the drive named by a drive list text ("C: [SYSTEM]" gives "C:\").
    virtual std::string driveRoot(const std::string& driveText) = 0;
    // Throws HostError when the working directory is gone.
    virtual std::string currentDirectory() = 0;
    virtual bool isDirectory(const std::string& path) = 0;
};

} // namespace dk
