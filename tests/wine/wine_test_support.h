#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// What the tests of the Linux side of Wine's helper share: files the stand-ins write, and
// waiting for what other processes do.
namespace dk::test {

std::string readText(const std::string& path);
std::vector<std::string> linesOf(const std::string& text);

// Whether `holds` came true within `bound`, asked every 20 ms.
bool waitUntil(const std::function<bool()>& holds, std::chrono::seconds bound);

// Whether the process has ended: a zombie, or reaped. Only then are its files closed;
// an empty command line comes earlier, while it is still ending.
bool hasEnded(const std::string& pid);

// The state letter of a process as /proc gives it ('T' when stopped), '\0' when gone.
char processState(int pid);

} // namespace dk::test
