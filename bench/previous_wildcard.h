#pragma once

// The filter's matcher as it stood before patterns were made to cost in proportion to
// their length, kept as the peer that ordinary keystrokes are measured against.

#include <string_view>
#include <vector>

namespace dk::bench::previous {

// A list of wildcard patterns separated by ";", compiled once and then matched against
// many names. A name matches when any pattern of the list matches it:
// - "*" matches any run of characters, none included;
// - "?" matches one character; a "?" that ends the pattern or stands before a "." (ends
//   the extension or the name) may also match none, so "*.gb?" matches .gb and .gbc;
// - a pattern that ends in ".*" also matches the names without that dot, so "*.*"
//   matches every name, with or without an extension;
// - letter case is ignored (ASCII letters; other bytes compare as they are).
// Blanks around each pattern of the list are not part of it; an empty list matches
// nothing. On POSIX a character is one UTF-8 sequence (a byte that is not valid UTF-8
// counts as one); on Windows, where names are bytes of the ANSI code page, it is a byte.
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

    bool matches(std::string_view name) const;

    // True when every name matches, so that a caller can skip the loop.
    bool matchesEverything() const { return m_everything; }

private:
    struct Automaton;

    void add(std::string_view pattern);

    std::vector<Automaton> m_automata;
    bool m_everything = false;
};

// Does the name match the pattern list? Compiles the list on each call: for one name.
bool matches(std::string_view patterns, std::string_view name);

} // namespace dk::bench::previous
