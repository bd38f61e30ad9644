#pragma once

#include <array>
#include <string>
#include <string_view>

// Letter case as DuneKite ignores it, one rule for both hosts: a name and a filter pattern
// match when their folded forms do, and the notice of a refused Wine start calls two paths
// "different only in case" when theirs are equal. Names are UTF-8 on both hosts (Windows
// names come in through the wide calls), and every valid character is folded by Unicode
// simple case folding (one character to one, so "?" still counts characters), which
// covers every letter of any ANSI code page; bytes that are not valid UTF-8 (utf8.h) stay
// as they are.
namespace dk::casefold {

// The folded form of each byte that is a character by itself: the ASCII capitals.
const std::array<unsigned char, 256>& byteTable();

// Unicode simple case folding of one code point; others come back as they are.
char32_t foldCodePoint(char32_t c);

// Whether folding the name changes more than byteTable() does byte by byte: only names
// that hold a letter beyond ASCII with another case.
bool needsFolding(std::string_view name);

// The name with every letter folded.
std::string folded(std::string_view name);

} // namespace dk::casefold
