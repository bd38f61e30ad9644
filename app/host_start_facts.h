#pragma once

#include "host.h"
#include "start_setup.h"

namespace dk {

// The start's questions, answered by the window's host.
class HostStartFacts : public StartFacts
{
public:
    explicit HostStartFacts(Host& host) : m_host(host) {}

    std::string currentDirectory() override { return m_host.currentDirectory(); }
    os::PathStatus pathStatus(const std::string& path) override { return m_host.pathStatus(path); }
    std::string programDirectory() override { return m_host.programDirectory(); }

private:
    Host& m_host;
};

} // namespace dk
