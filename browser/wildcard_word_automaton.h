#pragma once

#include "browser/wildcard_pattern.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dk::wildcard {

// The states of one pattern as the bits of one word, for patterns of up to 63 tokens with
// the "?" runs spelled out: a name then costs a few word operations per byte. The bytes
// are sorted into the few classes the pattern tells apart, so that a long list of short
// patterns holds a few hundred bytes per pattern, not tables of 256 words.
struct WordAutomaton
{
    static constexpr std::size_t kMaxTokens = 63;

    WordAutomaton(const std::vector<Token>& expanded, std::uint32_t shorter);
    bool run(std::string_view name, std::uint64_t& steps) const;
    std::uint64_t closure(std::uint64_t states) const;
    std::size_t heldBytes() const
    {
        return sizeof(*this) + literals.capacity() * sizeof(std::uint64_t);
    }

    std::array<unsigned char, 256> classOf{}; // of each byte; 0 when no literal token takes it
    std::vector<std::uint64_t> literals;      // by class: the literal tokens that take it
    std::uint64_t anyChar = 0;                // "?" tokens
    std::uint64_t stay = 0;                   // "*" tokens: they keep their state
    std::uint64_t skippable = 0;              // tokens that may match no character
    std::uint64_t start = 0;
    std::uint64_t accept = 0;
    std::uint64_t absorbing = 0; // "*" tokens right before an end: the rest of a name is theirs
    int skipRun = 0;             // the longest run of skippable tokens: steps of a closure
};

} // namespace dk::wildcard
