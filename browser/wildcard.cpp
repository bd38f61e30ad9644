#include "wildcard.h"

namespace dk::wildcard {

bool matches(std::string_view, std::string_view)
{
    return true;
}

} // namespace dk::wildcard
