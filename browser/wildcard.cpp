#include "browser/wildcard.h"

#include "browser/wildcard_pattern.h"
#include "browser/wildcard_piece_finder.h"
#include "browser/wildcard_word_automaton.h"
#include "text/case_fold.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace dk::wildcard {

namespace {

std::string_view trimmedBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// One name's states in a sparse form, for patterns of any length. A state is a token
// waiting for its character, and for an optional "?" run the characters it took; of two
// such states for one run only the one that took fewer counts, as it can do all the other
// can. Once a "*" is reached, no state before it counts any more: whatever they could
// still match, the "*" matches too. So at most the tokens between two "*" are ever alive.
struct State
{
    std::uint32_t token;
    std::uint32_t used;
};

struct Scratch
{
    std::vector<std::uint32_t> seen; // by token: the generation that last added it
    std::vector<std::uint32_t> slot; // by token: where it stands in the list being built
    std::uint32_t generation = 0;
    std::vector<State> now;
    std::vector<State> next;

    void prepare(std::size_t tokens)
    {
        if (seen.size() < tokens + 1) {
            seen.resize(tokens + 1, 0);
            slot.resize(tokens + 1, 0);
        }
    }
    void nextGeneration()
    {
        if (++generation == 0) {
            std::fill(seen.begin(), seen.end(), 0);
            generation = 1;
        }
    }
};

} // namespace

struct Matcher::Part
{
    explicit Part(std::string_view pattern);

    bool prefilterRejects(std::string_view name) const;
    bool run(std::string_view name, std::uint64_t& steps) const;
    bool runSparse(std::string_view name, std::uint64_t& steps) const;
    void add(std::vector<State>& list, std::uint32_t token, std::uint32_t used,
             Scratch& scratch) const;
    bool literalsMatch(std::size_t first, const unsigned char* bytes, std::size_t length) const;
    bool accepts(std::uint32_t token) const;
    bool matchesEverything() const;
    void makeRoomyForm();
    std::size_t expandedSize() const;
    std::vector<Token> expanded() const;

    std::vector<Token> tokens;
    std::uint32_t shorter = 0;      // the ".*" at the end that may be left out
    std::size_t minBytes = 0;       // no shorter name can match
    int firstByte = -1;             // the folded byte a matching name must begin with, if any
    int lastByte = -1;              // ... end with
    std::uint32_t headLiterals = 0; // literal tokens a matching name begins with ...
    std::uint32_t tailLiterals = 0; // ... and ends with
    std::shared_ptr<const WordAutomaton> word;
    // A "?" run longer than a name matches it as "*" does: for the names of up to
    // `roomy` bytes the pattern with its long runs made "*" is matched instead.
    std::uint32_t roomy = 0;
    bool roomyEverything = false;
    std::shared_ptr<const WordAutomaton> roomyWord;
};

// The patterns of a long list by what a name must have to meet them: its last byte, its
// first byte, else the longest literal piece it must hold somewhere. A name tries the
// patterns of its own ends, then in one pass over it those of the pieces it holds.
struct Matcher::Index
{
    Index(const std::vector<Part>& parts, std::uint64_t& steps);
    std::size_t heldBytes() const;

    std::array<std::vector<std::uint32_t>, 256> byLast;
    std::array<std::vector<std::uint32_t>, 256> byFirst;
    PieceFinder pieces;
    std::vector<std::uint32_t> pieceStart; // by node of `pieces`: where its patterns begin
    std::vector<std::uint32_t> byPiece;    // the patterns, in the order of their pieces' nodes
    std::vector<std::uint32_t> always;     // patterns without a literal
};

Matcher::Index::Index(const std::vector<Part>& parts, std::uint64_t& steps)
{
    // The runs of literal tokens a matching name must hold, of the patterns tied to neither
    // end of a name.
    std::vector<std::vector<std::string>> piecesOf(parts.size());
    for (std::uint32_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        if (part.lastByte >= 0) {
            byLast[static_cast<std::size_t>(part.lastByte)].push_back(i);
            continue;
        }
        if (part.firstByte >= 0) {
            byFirst[static_cast<std::size_t>(part.firstByte)].push_back(i);
            continue;
        }
        const std::size_t shortest = part.tokens.size() - 2 * part.shorter;
        std::string piece;
        for (std::size_t k = 0; k <= shortest; ++k) {
            if (k < shortest && part.tokens[k].kind == Kind::Literal) {
                piece += static_cast<char>(part.tokens[k].byte);
            } else if (!piece.empty()) {
                steps += piece.size();
                piecesOf[i].push_back(std::move(piece));
                piece.clear();
            }
        }
        if (piecesOf[i].empty())
            always.push_back(i);
    }
    // Each pattern waits behind the piece it shares with the fewest other patterns, the
    // longest of those: "*Super*w1*;*Super*w2*;..." behind "w1", "w2", not all behind "super".
    struct Sharing
    {
        std::uint32_t patterns = 0;
        std::uint32_t lastPattern = 0; // one past it, so that a piece twice in one counts once
    };
    std::unordered_map<std::string_view, Sharing> sharedBy;
    for (std::uint32_t i = 0; i < parts.size(); ++i) {
        for (const std::string& piece : piecesOf[i]) {
            Sharing& sharing = sharedBy[piece];
            if (sharing.lastPattern != i + 1)
                ++sharing.patterns;
            sharing.lastPattern = i + 1;
        }
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pieceOf; // (node, pattern)
    for (std::uint32_t i = 0; i < parts.size(); ++i) {
        if (piecesOf[i].empty())
            continue;
        const std::string* best = nullptr;
        std::uint32_t bestShared = 0;
        for (const std::string& piece : piecesOf[i]) {
            const std::uint32_t shared = sharedBy[piece].patterns;
            if (!best || shared < bestShared ||
                (shared == bestShared && piece.size() > best->size())) {
                best = &piece;
                bestShared = shared;
            }
        }
        pieceOf.emplace_back(pieces.add(*best, steps), i);
    }
    pieces.finish(steps);
    std::sort(pieceOf.begin(), pieceOf.end());
    pieceStart.assign(pieces.nodeCount() + 1, 0);
    for (const auto& [node, part] : pieceOf) {
        ++pieceStart[node + 1];
        byPiece.push_back(part);
    }
    for (std::size_t node = 1; node < pieceStart.size(); ++node)
        pieceStart[node] += pieceStart[node - 1];
}

std::size_t Matcher::Index::heldBytes() const
{
    std::size_t bytes =
        sizeof(*this) + pieces.heldBytes() +
        (pieceStart.capacity() + byPiece.capacity() + always.capacity()) * sizeof(std::uint32_t);
    for (std::size_t b = 0; b < 256; ++b)
        bytes += (byLast[b].capacity() + byFirst[b].capacity()) * sizeof(std::uint32_t);
    return bytes;
}

Matcher::Part::Part(std::string_view pattern)
    : tokens(tokenize(pattern)), shorter(shorterForms(pattern))
{
    const std::size_t shortest = tokens.size() - 2 * shorter;
    for (std::size_t k = 0; k < shortest; ++k)
        if (tokens[k].kind == Kind::Literal || tokens[k].kind == Kind::Any)
            ++minBytes;
    if (tokens.front().kind == Kind::Literal)
        firstByte = tokens.front().byte;
    if (shorter == 0 && tokens.back().kind == Kind::Literal)
        lastByte = tokens.back().byte;
    while (headLiterals < shortest && tokens[headLiterals].kind == Kind::Literal)
        ++headLiterals;
    if (shorter == 0)
        while (tailLiterals < tokens.size() &&
               tokens[tokens.size() - 1 - tailLiterals].kind == Kind::Literal)
            ++tailLiterals;
}

bool Matcher::Part::matchesEverything() const
{
    return tokens.size() - 2 * shorter == 1 && tokens.front().kind == Kind::Star;
}

std::size_t Matcher::Part::expandedSize() const
{
    std::size_t size = 0;
    for (const Token& token : tokens)
        size += token.kind == Kind::OptionalAny ? token.count : 1;
    return size;
}

std::vector<Token> Matcher::Part::expanded() const
{
    std::vector<Token> out;
    for (const Token& token : tokens)
        out.insert(out.end(), token.kind == Kind::OptionalAny ? token.count : 1, token);
    return out;
}

bool Matcher::Part::accepts(std::uint32_t token) const
{
    const std::size_t end = tokens.size();
    return token <= end && (end - token) % 2 == 0 && (end - token) / 2 <= shorter;
}

bool Matcher::Part::prefilterRejects(std::string_view name) const
{
    const std::array<unsigned char, 256>& fold = casefold::byteTable();
    if (name.size() < minBytes || name.size() < headLiterals || name.size() < tailLiterals)
        return true;
    // Literal tokens at either end take the name's bytes one for one.
    for (std::size_t j = 0; j < headLiterals; ++j)
        if (fold[static_cast<unsigned char>(name[j])] != tokens[j].byte)
            return true;
    const std::size_t nameTail = name.size() - tailLiterals;
    const std::size_t tokenTail = tokens.size() - tailLiterals;
    for (std::size_t j = tailLiterals; j-- > 0;)
        if (fold[static_cast<unsigned char>(name[nameTail + j])] != tokens[tokenTail + j].byte)
            return true;
    return false;
}

bool Matcher::Part::run(std::string_view name, std::uint64_t& steps) const
{
    if (prefilterRejects(name)) {
        ++steps;
        return false;
    }
    if (word)
        return word->run(name, steps);
    if (name.size() <= roomy) {
        ++steps;
        if (roomyEverything)
            return true;
        if (roomyWord)
            return roomyWord->run(name, steps);
    }
    return runSparse(name, steps);
}

// Runs of "?" longer than a word automaton holds become "*", which takes anything they
// take from a name no longer than the shortest of them.
void Matcher::Part::makeRoomyForm()
{
    std::uint32_t shortestLongRun = 0;
    std::vector<Token> roomyTokens;
    for (const Token& token : tokens) {
        if (token.kind == Kind::OptionalAny && token.count > WordAutomaton::kMaxTokens) {
            shortestLongRun =
                shortestLongRun == 0 ? token.count : std::min(shortestLongRun, token.count);
            if (roomyTokens.empty() || roomyTokens.back().kind != Kind::Star)
                roomyTokens.push_back({Kind::Star, 0, 0});
        } else if (token.kind != Kind::Star || roomyTokens.empty() ||
                   roomyTokens.back().kind != Kind::Star) {
            roomyTokens.push_back(token);
        }
    }
    if (shortestLongRun == 0)
        return;
    roomy = shortestLongRun;
    roomyEverything =
        roomyTokens.size() - 2 * shorter == 1 && roomyTokens.front().kind == Kind::Star;
    std::vector<Token> spelled;
    for (const Token& token : roomyTokens)
        spelled.insert(spelled.end(), token.kind == Kind::OptionalAny ? token.count : 1, token);
    if (!roomyEverything && spelled.size() <= WordAutomaton::kMaxTokens)
        roomyWord = std::make_shared<const WordAutomaton>(spelled, shorter);
}

bool Matcher::Part::literalsMatch(std::size_t first, const unsigned char* bytes,
                                  std::size_t length) const
{
    if (first + length > tokens.size())
        return false;
    const std::array<unsigned char, 256>& fold = casefold::byteTable();
    for (std::size_t j = 0; j < length; ++j) {
        const Token& token = tokens[first + j];
        if (token.kind != Kind::Literal || token.byte != fold[bytes[j]])
            return false;
    }
    return true;
}

// Adds the state and those that follow it without a character.
void Matcher::Part::add(std::vector<State>& list, std::uint32_t token, std::uint32_t used,
                        Scratch& scratch) const
{
    for (;;) {
        if (scratch.seen[token] == scratch.generation) {
            State& there = list[scratch.slot[token]];
            there.used = std::min(there.used, used);
            return;
        }
        scratch.seen[token] = scratch.generation;
        scratch.slot[token] = static_cast<std::uint32_t>(list.size());
        list.push_back({token, used});
        if (token == tokens.size() || !isSkippable(tokens[token].kind))
            return;
        ++token;
        used = 0;
    }
}

bool Matcher::Part::runSparse(std::string_view name, std::uint64_t& steps) const
{
    thread_local Scratch scratch;
    scratch.prepare(tokens.size());
    std::vector<State>& now = scratch.now;
    std::vector<State>& next = scratch.next;
    now.clear();
    scratch.nextGeneration();
    add(now, 0, 0, scratch);

    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = utf8::characterLength(name, i);
        next.clear();
        scratch.nextGeneration();
        for (const State state : now) {
            ++steps;
            if (state.token == tokens.size())
                continue;
            const Token& token = tokens[state.token];
            if (token.kind == Kind::Star)
                add(next, state.token, 0, scratch);
            else if (token.kind == Kind::Any)
                add(next, state.token + 1, 0, scratch);
            else if (token.kind == Kind::OptionalAny && state.used < token.count)
                add(next, state.token, state.used + 1, scratch);
            else if (token.kind == Kind::Literal && literalsMatch(state.token, bytes + i, length))
                add(next, state.token + static_cast<std::uint32_t>(length), 0, scratch);
        }
        std::uint32_t lastStar = 0;
        for (const State state : next)
            if (state.token < tokens.size() && tokens[state.token].kind == Kind::Star)
                lastStar = std::max(lastStar, state.token);
        std::erase_if(next, [lastStar](const State& state) { return state.token < lastStar; });
        if (next.empty())
            return false;
        now.swap(next);
        i += length;
        ++steps;
    }
    return std::any_of(now.begin(), now.end(),
                       [this](const State& state) { return accepts(state.token); });
}

Matcher::Matcher() : m_everything(true) {}

Matcher::Matcher(std::string_view patterns)
{
    // A pattern given twice is tried once.
    std::unordered_set<std::string> seen;
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string_view::npos)
            end = patterns.size();
        std::string pattern = casefold::folded(trimmedBlanks(patterns.substr(start, end - start)));
        m_steps += end - start + 1;
        if (!pattern.empty() && seen.insert(pattern).second)
            add(pattern);
        start = end + 1;
    }
    for (Part& part : m_parts) {
        if (part.expandedSize() <= WordAutomaton::kMaxTokens)
            part.word = std::make_shared<const WordAutomaton>(part.expanded(), part.shorter);
        else
            part.makeRoomyForm();
    }
    constexpr std::size_t kIndexedFrom = 8;
    if (m_parts.size() >= kIndexedFrom && !m_everything)
        m_index = std::make_shared<const Index>(m_parts, m_steps);
}

Matcher::Matcher(const Matcher&) = default;
Matcher::Matcher(Matcher&&) noexcept = default;
Matcher& Matcher::operator=(const Matcher&) = default;
Matcher& Matcher::operator=(Matcher&&) noexcept = default;
Matcher::~Matcher() = default;

void Matcher::add(std::string_view pattern)
{
    Part& part = m_parts.emplace_back(pattern);
    if (part.matchesEverything())
        m_everything = true;
}

std::size_t Matcher::heldBytes() const
{
    std::size_t bytes = m_parts.capacity() * sizeof(Part);
    for (const Part& part : m_parts)
        bytes += part.tokens.capacity() * sizeof(Token) + (part.word ? part.word->heldBytes() : 0) +
                 (part.roomyWord ? part.roomyWord->heldBytes() : 0);
    if (m_index)
        bytes += m_index->heldBytes();
    return bytes;
}

bool Matcher::matches(std::string_view name) const
{
    if (casefold::needsFolding(name))
        return matchesFolded(casefold::folded(name));
    return matchesFolded(name);
}

bool Matcher::matchesFolded(std::string_view folded) const
{
    if (m_everything)
        return true;
    if (!m_index) {
        for (const Part& part : m_parts)
            if (part.run(folded, m_steps))
                return true;
        return false;
    }
    if (folded.empty())
        return false;
    const std::array<unsigned char, 256>& fold = casefold::byteTable();
    // The patterns tied to the name's ends need no look at the rest of it.
    if (tryParts(m_index->byLast[fold[static_cast<unsigned char>(folded.back())]], folded) ||
        tryParts(m_index->byFirst[fold[static_cast<unsigned char>(folded.front())]], folded))
        return true;
    const Index& index = *m_index;
    const bool found =
        index.pieces.nodeCount() > 1 && index.pieces.scan(folded, m_steps, [&](std::uint32_t node) {
            for (std::uint32_t k = index.pieceStart[node]; k < index.pieceStart[node + 1]; ++k) {
                ++m_steps;
                if (m_parts[index.byPiece[k]].run(folded, m_steps))
                    return true;
            }
            return false;
        });
    return found || tryParts(index.always, folded);
}

bool Matcher::tryParts(const std::vector<std::uint32_t>& parts, std::string_view folded) const
{
    for (const std::uint32_t i : parts) {
        ++m_steps;
        if (m_parts[i].run(folded, m_steps))
            return true;
    }
    return false;
}

} // namespace dk::wildcard
