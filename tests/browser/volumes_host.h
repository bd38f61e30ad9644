#pragma once

#include "tests/support/recording_host.h"

#include <string>
#include <vector>

namespace dk::test {

// Temp directories standing in for the mounted volumes, so that drives can be chosen
// without leaving the tree.
class VolumesHost : public RecordingHost
{
public:
    std::vector<std::string> volumes;
    std::vector<std::string> drives() override { return volumes; }
};

} // namespace dk::test
