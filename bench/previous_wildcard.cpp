/*
 * Matches file names against a list of wildcard patterns separated by semicolons, ignoring the
 * case of ASCII letters. A Matcher splits and trims the list, tokenizes each pattern and compiles
 * it into an Automaton; a name matches when one automaton accepts all of it. An automaton follows
 * every position the pattern could be at together, so it reads a name once and never backtracks.
 * Names are read as UTF-8, so "?" takes a whole character, while literals are kept byte by byte.
 */
#include "previous_wildcard.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dk::bench::previous {

namespace {

// Any takes exactly one character, OptionalAny one or none, and Star any number.
enum class Kind : unsigned char { Literal, Any, OptionalAny, Star };

struct Token
{
    Kind kind;
    unsigned char byte; // Literal only, in lower case
};

// Only ASCII letters change; bytes from 0x80 up pass through, which leaves UTF-8 sequences intact.
constexpr unsigned char lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

constexpr unsigned char upper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

bool isSkippable(Kind kind)
{
    return kind == Kind::Star || kind == Kind::OptionalAny;
}

// The bytes of the character that starts at name[at]: a whole UTF-8 sequence, or one
// byte where the sequence is broken.
std::size_t characterLength(std::string_view name, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(name[at]);
    // Below 0xC0 lies ASCII or a stray continuation byte, and above 0xF7 no lead byte exists, so
    // both count as one character.
    if (lead < 0xC0 || lead > 0xF7)
        return 1;
    const std::size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::size_t length = 1;
    while (length < wanted && at + length < name.size() &&
           (static_cast<unsigned char>(name[at + length]) & 0xC0) == 0x80)
        ++length;
    // C3 A9 gives 2. E2 82 at the end of a name lacks its third byte and gives 1, so each of its
    // bytes then counts as a character.
    return length == wanted ? wanted : 1;
}

std::string_view trimmedBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::vector<Token> tokenize(std::string_view pattern)
{
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const auto c = static_cast<unsigned char>(pattern[i]);
        if (c == '*') {
            // A run of stars means the same as one, and folding it lets add() recognise "**" as
            // matching everything.
            if (tokens.empty() || tokens.back().kind != Kind::Star)
                tokens.push_back({Kind::Star, 0});
        } else if (c == '?') {
            // Every "?" of a run that reaches a "." or the end may match none.
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == '?')
                ++end;
            const bool optional = end == pattern.size() || pattern[end] == '.';
            tokens.push_back({optional ? Kind::OptionalAny : Kind::Any, 0});
        } else {
            tokens.push_back({Kind::Literal, lower(c)});
        }
    }
    return tokens;
}

} // namespace

// One pattern as an automaton whose state k waits for token k; state count() is the
// match. Up to 63 tokens the states are the bits of one word and a name is matched with
// a few word operations per byte; longer patterns take a plain state vector.
struct Matcher::Automaton
{
    // 63 tokens use bits 0 to 62, which leaves bit 63 for the accepting state.
    static constexpr std::size_t kWordTokens = 63;

    explicit Automaton(std::vector<Token> compiled);
    bool run(std::string_view name) const;

private:
    std::uint64_t closure(std::uint64_t states) const;
    bool runWord(std::string_view name) const;
    bool runWide(std::string_view name) const;
    bool literalsMatch(std::size_t first, std::string_view bytes) const;

    std::vector<Token> m_tokens;
    std::array<std::uint64_t, 256> m_literals{}; // literal tokens that take the byte
    std::array<std::uint64_t, 256> m_moves{};    // ... and the "?" tokens, for 1-byte chars
    std::uint64_t m_anyChar = 0;                 // "?" tokens
    std::uint64_t m_stay = 0;                    // "*" tokens: they keep their state
    std::uint64_t m_skippable = 0;               // tokens that may match no character
    std::uint64_t m_start = 0;
    std::uint64_t m_accept = 0;
    int m_skipRun = 0; // the longest run of skippable tokens: steps of a closure
};

Matcher::Automaton::Automaton(std::vector<Token> compiled) : m_tokens(std::move(compiled))
{
    // Longer patterns leave the tables empty, as runWide works from the tokens alone.
    if (m_tokens.size() > kWordTokens)
        return;
    int run = 0;
    for (std::size_t k = 0; k < m_tokens.size(); ++k) {
        const std::uint64_t bit = std::uint64_t{1} << k;
        const Token& token = m_tokens[k];
        if (token.kind == Kind::Literal) {
            // Entering both cases here spares the matching loop from lowering each byte of the
            // name.
            m_literals[token.byte] |= bit;
            m_literals[upper(token.byte)] |= bit;
        } else if (token.kind == Kind::Star) {
            m_stay |= bit;
        } else {
            m_anyChar |= bit;
        }
        if (isSkippable(token.kind))
            m_skippable |= bit;
        run = isSkippable(token.kind) ? run + 1 : 0;
        m_skipRun = std::max(m_skipRun, run);
    }
    for (std::size_t b = 0; b < m_moves.size(); ++b)
        m_moves[b] = m_literals[b] | m_anyChar;
    // closure() reads m_skippable and m_skipRun, so this has to follow the loop that fills them.
    m_start = closure(1);
    m_accept = std::uint64_t{1} << m_tokens.size();
}

bool Matcher::Automaton::run(std::string_view name) const
{
    return m_tokens.size() > kWordTokens ? runWide(name) : runWord(name);
}

std::uint64_t Matcher::Automaton::closure(std::uint64_t states) const
{
    for (int step = 0; step < m_skipRun; ++step)
        states |= (states & m_skippable) << 1;
    return states;
}

bool Matcher::Automaton::runWord(std::string_view name) const
{
    std::uint64_t states = m_start;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = bytes[i] < 0x80 ? 1 : characterLength(name, i);
        if (length == 1) {
            // A state whose token takes the byte moves up by one, and a star also keeps its own
            // state. Moving past a star is left to closure().
            states = ((states & m_moves[bytes[i]]) << 1) | (states & m_stay);
        } else {
            // Literal tokens must take all bytes of the character in a row, one shift per byte.
            // Using m_literals instead of m_moves keeps a "?" from taking a part of it; m_anyChar
            // then moves one state for the whole character.
            std::uint64_t literal = states;
            for (std::size_t j = 0; j < length; ++j)
                literal = (literal & m_literals[bytes[i + j]]) << 1;
            states = ((states & m_anyChar) << 1) | (states & m_stay) | literal;
        }
        i += length;
        states = closure(states);
        // With no state left, no further byte can revive the match.
        if (states == 0)
            return false;
    }
    return (states & m_accept) != 0;
}

bool Matcher::Automaton::literalsMatch(std::size_t first, std::string_view bytes) const
{
    // This bound also keeps the caller's next[k + length] inside the vector.
    if (first + bytes.size() > m_tokens.size())
        return false;
    for (std::size_t j = 0; j < bytes.size(); ++j) {
        const Token& token = m_tokens[first + j];
        if (token.kind != Kind::Literal || token.byte != lower(bytes[j]))
            return false;
    }
    return true;
}

bool Matcher::Automaton::runWide(std::string_view name) const
{
    const std::size_t count = m_tokens.size();
    // One flag per state, the last being the accepting one; next is rebuilt for each character.
    std::vector<char> states(count + 1), next(count + 1);
    const auto close = [this, count](std::vector<char>& set) {
        // One pass in rising order is enough, because a flag set at k + 1 is examined in the next
        // round.
        for (std::size_t k = 0; k < count; ++k)
            if (set[k] && isSkippable(m_tokens[k].kind))
                set[k + 1] = 1;
    };
    states[0] = 1;
    close(states);
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = characterLength(name, i);
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t k = 0; k < count; ++k) {
            if (!states[k])
                continue;
            if (m_tokens[k].kind == Kind::Star)
                next[k] = 1;
            else if (m_tokens[k].kind != Kind::Literal)
                next[k + 1] = 1;
            else if (literalsMatch(k, name.substr(i, length)))
                next[k + length] = 1;
        }
        close(next);
        states.swap(next);
        i += length;
    }
    return states[count] != 0;
}

Matcher::Matcher() : m_everything(true) {}

Matcher::Matcher(std::string_view patterns)
{
    std::size_t start = 0;
    // "*.smc; *.gb" adds "*.smc" and "*.gb". An empty list or a trailing semicolon still takes a
    // round with an empty item, which add() ignores.
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string_view::npos)
            end = patterns.size();
        add(trimmedBlanks(patterns.substr(start, end - start)));
        start = end + 1;
    }
}

// Defaulted below the definition of Automaton, because copying and destroying m_automata need the
// complete type.
Matcher::Matcher(const Matcher&) = default;
Matcher::Matcher(Matcher&&) noexcept = default;
Matcher& Matcher::operator=(const Matcher&) = default;
Matcher& Matcher::operator=(Matcher&&) noexcept = default;
Matcher::~Matcher() = default;

// Calls itself to peel off one ".*" at a time: "a.*.*" also adds "a.*" and then "a". "*.*" ends at
// "*", so it matches names without a dot too. The size test keeps a bare ".*" from peeling down to
// nothing.
void Matcher::add(std::string_view pattern)
{
    if (pattern.empty())
        return;
    std::vector<Token> tokens = tokenize(pattern);
    // This test must come before the tokens are moved into the automaton.
    if (tokens.size() == 1 && tokens[0].kind == Kind::Star)
        m_everything = true;
    m_automata.emplace_back(std::move(tokens));
    // "X.*" also stands for the names that match X: the extension may be missing.
    if (pattern.size() > 2 && pattern.substr(pattern.size() - 2) == ".*")
        add(pattern.substr(0, pattern.size() - 2));
}

bool Matcher::matches(std::string_view name) const
{
    if (m_everything)
        return true;
    for (const Automaton& automaton : m_automata)
        if (automaton.run(name))
            return true;
    return false;
}

// Compiles the patterns on every call, so a loop over many names is better served by one Matcher.
bool matches(std::string_view patterns, std::string_view name)
{
    return Matcher(patterns).matches(name);
}

} // namespace dk::bench::previous
