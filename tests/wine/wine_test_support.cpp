#include "wine_test_support.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace dk::test {

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool waitUntil(const std::function<bool()>& holds, std::chrono::seconds bound)
{
    // A bound of zero gives false without asking holds() once.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool hasEnded(const std::string& pid)
{
    const std::string stat = readText("/proc/" + pid + "/stat");
    // The command name may itself hold ") ", so the last one counts: "7 (a) b) Z 1" gives Z.
    const std::size_t state = stat.rfind(") ");
    return state == std::string::npos || stat.substr(state + 2, 1) == "Z";
}

char processState(int pid)
{
    const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t state = stat.rfind(") ");
    return state == std::string::npos || state + 2 >= stat.size() ? '\0' : stat[state + 2];
}

} // namespace dk::test
