// Any items on the helper's command line: parsing either refuses them with the host's
// error or gives a request that encodes and parses back to itself.
#include "os.h"
#include "wine_start_items.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The items are the input split at NUL bytes.
    std::vector<std::string> items(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            items.emplace_back();
        else
            items.back() += static_cast<char>(data[i]);
    }
    dk::WineStart start;
    try {
        start = dk::parseWineStartItems(items);
    } catch (const dk::HostError&) {
        return 0;
    }
    const dk::WineStart again = dk::parseWineStartItems(dk::wineStartItems(start));
    if (again.toolPath != start.toolPath || again.program != start.program ||
        again.sources.ShortTarget != start.sources.ShortTarget ||
        again.sources.withPalette != start.sources.withPalette ||
        again.sources.slotPosition != start.sources.slotPosition ||
        again.sources.SaveStateDir != start.sources.SaveStateDir)
        std::abort();
    return 0;
}
