#pragma once

#include <string>

namespace dk::bench {

// A temp folder of empty files named as a ROM collection is, with mixed extensions
// (.smc, .sfc, .fig, save states, Game Boy, NES, text and none); removed on destruction.
class FixtureFolder
{
public:
    explicit FixtureFolder(int files);
    ~FixtureFolder();
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    const std::string& path() const { return m_path; }
    int files() const { return m_files; }

private:
    std::string m_path;
    int m_files;
};

// Creates an empty folder in the temp directory and returns its path.
std::string makeTempFolder(const std::string& prefix);

} // namespace dk::bench
