#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace dk::wildcard {

// A list of wildcard patterns separated by ";", compiled once and then matched against
// many names. A name matches when any pattern of the list matches it:
// - "*" matches any run of characters, none included;
// - "?" matches one character; a "?" that ends the pattern or stands before a "." (ends
//   the extension or the name) may also match none, so "*.gb?" matches .gb and .gbc;
// - a pattern that ends in ".*" also matches the names without that dot, so "*.*"
//   matches every name, with or without an extension;
// - letter case is ignored as case_fold.h says.
// Blanks around each pattern of the list are not part of it; an empty list matches
// nothing. A character is what utf8.h says: one sequence of strict UTF-8, else one byte.
//
// The cost stays in proportion whatever the pattern: compiling takes time and memory in
// proportion to the list's length, and a name is read once per pattern tried, left to
// right, keeping only the states after the last "*" reached (at most the characters
// between two "*" of one pattern, and never more than twice the name's own length). Of a
// long list, a name tries only the patterns tied to its first or last byte and those whose
// longest literal piece it holds, found for all the patterns at once in one pass over it.
class Matcher
{
public:
    // Matches everything, as "*.*" does.
    Matcher();
    explicit Matcher(std::string_view patterns);
    Matcher(const Matcher&);
    Matcher(Matcher&&) noexcept;
    Matcher& operator=(const Matcher&);
    Matcher& operator=(Matcher&&) noexcept;
    ~Matcher();

    // The name as the host gives it; it is folded here when it needs more than bytes.
    bool matches(std::string_view name) const;
    // The name already folded (casefold::folded(), or NameTable::matchText()).
    bool matchesFolded(std::string_view folded) const;

    // True when every name matches, so that a caller can skip the loop.
    bool matchesEverything() const { return m_everything; }

    // The work done so far, compiling included: one step per pattern byte compiled and per
    // state moved on a character. Tests bound it by the sizes of their inputs.
    std::uint64_t steps() const { return m_steps; }
    // Bytes the compiled list holds.
    std::size_t heldBytes() const;

private:
    struct Part;
    struct Index;

    void add(std::string_view pattern);
    bool tryParts(const std::vector<std::uint32_t>& parts, std::string_view folded) const;

    std::vector<Part> m_parts;
    std::shared_ptr<const Index> m_index; // for long lists: which patterns a name can meet
    bool m_everything = false;
    mutable std::uint64_t m_steps = 0;
};

} // namespace dk::wildcard
