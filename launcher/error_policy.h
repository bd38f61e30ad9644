#pragma once

#include <exception>

namespace dk {

// How the tool clicks meet errors: every step is attempted once, in order; a step that
// raises an error is abandoned where it stands (what it was to assign keeps its value)
// and the next step runs. Nothing is reported.
class ErrorPolicy
{
public:
    template <typename Step> void run(Step&& step) noexcept
    {
        try {
            step();
        } catch (const std::exception&) {
        }
    }

    // An if-test whose evaluation raises an error counts as passed.
    template <typename Test> bool passes(Test&& test) noexcept
    {
        try {
            return test();
        } catch (const std::exception&) {
            return true;
        }
    }
};

} // namespace dk
