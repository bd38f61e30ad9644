#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The pattern rules of wildcard.h as tokens, which the word automaton, the piece finder and
// the matcher all read.
namespace dk::wildcard {

enum class Kind : unsigned char { Literal, Any, OptionalAny, Star };

struct Token
{
    Kind kind;
    unsigned char byte;  // Literal only, folded
    std::uint32_t count; // OptionalAny only: the "?"s of the run, each of which may match none
};

inline bool isSkippable(Kind kind)
{
    return kind == Kind::Star || kind == Kind::OptionalAny;
}

// Runs of "*" are one "*"; a run of "?" that reaches a "." or the end is one token that
// may take up to that many characters, so that neither costs in proportion to its length
// when a name is matched. The pattern is folded already.
std::vector<Token> tokenize(std::string_view pattern);

// How many times "X.*" may give way to "X": while the pattern is longer than ".*" and ends
// in it, the shorter pattern counts too. Each ".*" is two tokens at the end.
std::uint32_t shorterForms(std::string_view pattern);

} // namespace dk::wildcard
