#pragma once

#include <cstddef>
#include <cstdint>

namespace dk::casefold {

// A run of code points that fold by the same distance: first, first + step, ... last.
struct FoldRun
{
    std::uint32_t first;
    std::uint32_t last;
    std::int32_t delta;
    std::uint32_t step;
};

// Unicode simple case folding, sorted by first (case_fold_table.cpp, generated).
extern const FoldRun kFoldRuns[];
extern const std::size_t kFoldRunCount;

} // namespace dk::casefold
