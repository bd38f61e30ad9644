// Any bytes as "dunekite.ini": the reader ends, and every field keeps to its rules.
#include "field_reader.h"

#include <algorithm>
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
    // Read piece by piece, as a file is, the same text gives the same fields.
    const std::size_t piece = size > 0 ? 1 + data[0] % 7 : 1;
    std::size_t given = 0;
    dk::FieldReader inPieces([&](char* buffer, std::size_t capacity) {
        const std::size_t count = std::min({piece, capacity, text.size() - given});
        text.copy(buffer, count, given);
        given += count;
        return count;
    });
    dk::FieldReader whole(text);
    while (!whole.atEnd()) {
        if (inPieces.atEnd() || inPieces.next() != whole.next())
            std::abort();
    }
    if (!inPieces.atEnd())
        std::abort();
    return 0;
}
