#include "tests/support/windows/temp_dir.h"

#include "host/os.h"
#include "host/paths.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace dk::test {

namespace {

std::string uniqueName()
{
    std::random_device entropy;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    std::mt19937_64 mix(entropy() ^ static_cast<std::uint64_t>(ticks));
    return "dk-" + std::to_string(mix() % 1000000000000ULL);
}

// Paths are UTF-8 inside DuneKite; the standard library's narrow strings are in the ANSI
// code page, so every path crosses over in its UTF-8 form.
std::string utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path pathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace

TempDir::TempDir()
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / uniqueName();
        if (std::filesystem::create_directory(candidate)) {
            m_path = paths::withoutTrailingSeparator(utf8Of(candidate));
            return;
        }
    }
    throw std::runtime_error("cannot make a temp directory in " + base.string());
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(pathOf(m_path), ignored);
}

std::string TempDir::makeDirectories(const std::string& relative) const
{
    const std::string full = paths::join(m_path, relative);
    std::filesystem::create_directories(pathOf(full));
    return full;
}

std::string TempDir::writeFile(const std::string& relative, const std::string& content) const
{
    const std::string full = paths::join(m_path, relative);
    std::ofstream file(pathOf(full), std::ios::binary);
    file << content;
    if (!file)
        throw std::runtime_error("cannot write " + full);
    return full;
}

std::string readThroughHost(const std::string& path)
{
    os::InputFile file(path);
    char piece[7];
    std::string whole;
    while (const std::size_t got = file.read(piece, sizeof piece))
        whole.append(piece, got);
    file.close();
    return whole;
}

} // namespace dk::test
