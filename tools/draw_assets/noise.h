#pragma once

#include <cstdint>

namespace art {

// SplitMix64. The standard library's distributions differ between implementations; this
// gives the same texture with every compiler, so the committed pictures can be regenerated.
class Noise
{
public:
    explicit Noise(std::uint64_t seed) : m_state(seed) {}

    // A whole number from low to high, both included.
    int between(int low, int high)
    {
        const auto span = static_cast<std::uint64_t>(high - low + 1);
        return low + static_cast<int>(next() % span);
    }

private:
    std::uint64_t next()
    {
        std::uint64_t value = (m_state += 0x9E3779B97F4A7C15ull);
        value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
        value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
        return value ^ (value >> 31);
    }

    std::uint64_t m_state;
};

} // namespace art
