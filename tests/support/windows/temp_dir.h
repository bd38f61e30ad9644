#pragma once

#include <string>

namespace dk::test {

// A fresh directory under the Windows temp directory, removed with everything in it at
// the end. Its name comes from a random number and the clock: Wine hands the same small
// process ids out again run after run.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory's long path, without a trailing backslash.
    const std::string& path() const { return m_path; }

    // Makes the directories down to the path (relative to this one) and returns the full
    // path.
    std::string makeDirectories(const std::string& relative) const;

    // Writes a file (path relative to this one) and returns its full path.
    std::string writeFile(const std::string& relative, const std::string& content = "x") const;

private:
    std::string m_path;
};

// The whole content of a file, read through the host's InputFile in small pieces.
// Throws HostError as InputFile does.
std::string readThroughHost(const std::string& path);

} // namespace dk::test
