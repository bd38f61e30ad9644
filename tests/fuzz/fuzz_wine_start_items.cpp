// Anything on the helper's input, or on what it reports back: cut into lines, each line
// either refused with the host's error or a request (a refusal report) that encodes and
// parses back to itself.
#include "host/os.h"
#include "launcher/wine_start_items.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dk::WineStartLines lines;
    for (const std::string& line : lines.take(reinterpret_cast<const char*>(data), size)) {
        if (line.find('\n') != std::string::npos)
            std::abort();
        try {
            const dk::WineRefusal refusal = dk::parseWineRefusalReport(line);
            const std::string report = dk::wineRefusalReport(refusal);
            const dk::WineRefusal again =
                dk::parseWineRefusalReport(report.substr(0, report.size() - 1));
            if (again.program != refusal.program || again.paths != refusal.paths)
                std::abort();
        } catch (const dk::HostError&) {
        }
        dk::WineStart start;
        try {
            start = dk::parseWineStartRequest(line);
        } catch (const dk::HostError&) {
            continue;
        }
        const std::string request = dk::wineStartRequest(start);
        const dk::WineStart again =
            dk::parseWineStartRequest(request.substr(0, request.size() - 1));
        if (again.toolPath != start.toolPath || again.program != start.program ||
            again.sources.ShortTarget != start.sources.ShortTarget ||
            again.sources.withPalette != start.sources.withPalette ||
            again.sources.slotPosition != start.sources.slotPosition ||
            again.sources.SaveStateDir != start.sources.SaveStateDir)
            std::abort();
    }
    return 0;
}
