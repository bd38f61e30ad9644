// Any bytes as "dunekite.ini": the reader ends, and every field keeps to its rules.
#include "field_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    dk::FieldReader reader(text);
    std::size_t reads = 0;
    while (!reader.atEnd()) {
        const std::string field = reader.next();
        // Each read takes at least one byte: a reader that stalls would hang start-up.
        if (++reads > size)
            std::abort();
        if (field.find_first_of("\r\n") != std::string::npos)
            std::abort();
        if (field.size() > size)
            std::abort();
        if (!field.empty() && (field.back() == ' ' || field.back() == '\t') &&
            text.find('"') == std::string::npos)
            std::abort(); // trailing blanks stay only inside quotes
    }
    return 0;
}
