#pragma once

// Whether the file list shows a name under a filter, by the program's own path: the name
// goes into a name table, which folds it as a listing does, and the compiled matcher takes
// the table's form of it, as the file list does.
#include "browser/name_table.h"
#include "browser/wildcard.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dk::test {

inline bool listedUnder(std::string_view patterns, std::string_view name)
{
    const NameTable table(std::vector<std::string>{std::string(name)});
    std::vector<std::uint32_t> rows;
    table.collectMatches(wildcard::Matcher(patterns), rows);
    return !rows.empty();
}

} // namespace dk::test
