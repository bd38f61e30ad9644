#pragma once

#include "host/host.h"
#include "host/paths.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dk::test {

// A directory tree held in memory, with two volumes "c" and "d" mounted below its top
// beside the system's root, for the browser's decisions on every platform. Places are
// named relative to the top with "/" between components.
class FakeVolumes : public ListServices
{
public:
    FakeVolumes()
    {
        m_directories = {top(), at("c"), at("d")};
        m_drives = {{systemRoot(), systemRoot()}, {drive("c"), at("c")}, {drive("d"), at("d")}};
    }

    // The place in the host's form: "/top/c/roms" on POSIX, "C:\top\c\roms" on Windows.
    static std::string at(std::string_view relative)
    {
        std::string path = top();
        if (!relative.empty())
            path += paths::separator;
        for (const char c : relative)
            path += c == '/' ? paths::separator : c;
        return path;
    }

    // The drive list text of a volume.
    static std::string drive(std::string_view volume)
    {
        return paths::separator == '/' ? at(volume) : "[" + std::string(volume) + "]";
    }

    void makeDirectories(std::initializer_list<const char*> relatives)
    {
        for (const char* relative : relatives)
            m_directories.insert(at(relative));
    }

    // The directory and everything below it.
    void remove(std::string_view relative)
    {
        const std::string gone = at(relative);
        std::erase_if(m_directories, [&gone](const std::string& path) {
            return path == gone || path.starts_with(gone + paths::separator);
        });
    }

    std::vector<std::string> drives() override
    {
        ++drivesRead;
        std::vector<std::string> texts;
        for (const auto& [text, root] : m_drives)
            texts.push_back(text);
        return texts;
    }

    std::string driveRoot(const std::string& driveText) override
    {
        for (const auto& [text, root] : m_drives)
            if (text == driveText)
                return root;
        return {};
    }

    os::WorkingDirectory currentDirectory() override
    {
        if (workingDirectory.empty())
            return {std::nullopt, "the working directory is gone"};
        return {workingDirectory, {}};
    }

    bool isDirectory(const std::string& path) override
    {
        return (path == systemRoot() && systemRootReady) || m_directories.count(path) > 0;
    }

    static std::string systemRoot() { return paths::separator == '/' ? "/" : "C:\\"; }

    std::string workingDirectory;
    bool systemRootReady = true; // false: a drive with no medium, whose root is no directory
    int drivesRead = 0;

private:
    static std::string top() { return systemRoot() + "top"; }

    std::vector<std::pair<std::string, std::string>> m_drives; // text, root
    std::set<std::string> m_directories;
};

} // namespace dk::test
