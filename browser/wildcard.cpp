#include "wildcard.h"

#include "case_fold.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace dk::wildcard {

namespace {

enum class Kind : unsigned char { Literal, Any, OptionalAny, Star };

struct Token
{
    Kind kind;
    unsigned char byte;  // Literal only, folded
    std::uint32_t count; // OptionalAny only: the "?"s of the run, each of which may match none
};

bool isSkippable(Kind kind)
{
    return kind == Kind::Star || kind == Kind::OptionalAny;
}

std::string_view trimmedBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Runs of "*" are one "*"; a run of "?" that reaches a "." or the end is one token that
// may take up to that many characters, so that neither costs in proportion to its length
// when a name is matched.
std::vector<Token> tokenize(std::string_view pattern)
{
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const auto c = static_cast<unsigned char>(pattern[i]);
        if (c == '*') {
            if (tokens.empty() || tokens.back().kind != Kind::Star)
                tokens.push_back({Kind::Star, 0, 0});
        } else if (c == '?') {
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == '?')
                ++end;
            const auto run = static_cast<std::uint32_t>(end - i);
            if (end == pattern.size() || pattern[end] == '.')
                tokens.push_back({Kind::OptionalAny, 0, run});
            else
                tokens.insert(tokens.end(), run, Token{Kind::Any, 0, 0});
            i = end - 1;
        } else {
            tokens.push_back({Kind::Literal, c, 0});
        }
    }
    return tokens;
}

// How many times "X.*" may give way to "X": while the pattern is longer than ".*" and ends
// in it, the shorter pattern counts too. Each ".*" is two tokens at the end.
std::uint32_t shorterForms(std::string_view pattern)
{
    std::uint32_t count = 0;
    while (pattern.size() > 2 && pattern.substr(pattern.size() - 2) == ".*") {
        pattern.remove_suffix(2);
        ++count;
    }
    return count;
}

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

WordAutomaton::WordAutomaton(const std::vector<Token>& expanded, std::uint32_t shorter)
    : literals(1, 0)
{
    std::array<unsigned char, 256> classOfFolded{};
    int run = 0;
    for (std::size_t k = 0; k < expanded.size(); ++k) {
        const std::uint64_t bit = std::uint64_t{1} << k;
        const Token& token = expanded[k];
        if (token.kind == Kind::Literal) {
            unsigned char& byteClass = classOfFolded[token.byte];
            if (byteClass == 0) {
                byteClass = static_cast<unsigned char>(literals.size());
                literals.push_back(0);
            }
            literals[byteClass] |= bit;
        } else if (token.kind == Kind::Star) {
            stay |= bit;
        } else {
            anyChar |= bit;
        }
        if (isSkippable(token.kind))
            skippable |= bit;
        run = isSkippable(token.kind) ? run + 1 : 0;
        skipRun = std::max(skipRun, run);
    }
    const std::array<unsigned char, 256>& fold = casefold::byteTable();
    for (std::size_t b = 0; b < classOf.size(); ++b)
        classOf[b] = classOfFolded[fold[b]];
    start = closure(1);
    for (std::uint32_t j = 0; j <= shorter; ++j)
        accept |= std::uint64_t{1} << (expanded.size() - 2 * j);
    absorbing = stay & (accept >> 1);
}

std::uint64_t WordAutomaton::closure(std::uint64_t states) const
{
    for (int step = 0; step < skipRun; ++step)
        states |= (states & skippable) << 1;
    return states;
}

bool WordAutomaton::run(std::string_view name, std::uint64_t& steps) const
{
    std::uint64_t states = start;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    std::size_t i = 0;
    while (i < name.size()) {
        const std::size_t length = bytes[i] < 0x80 ? 1 : utf8::characterLength(name, i);
        if (length == 1) {
            const std::uint64_t takes = literals[classOf[bytes[i]]] | anyChar;
            states = ((states & takes) << 1) | (states & stay);
        } else {
            std::uint64_t literal = states;
            for (std::size_t j = 0; j < length; ++j)
                literal = (literal & literals[classOf[bytes[i + j]]]) << 1;
            states = ((states & anyChar) << 1) | (states & stay) | literal;
        }
        i += length;
        states = closure(states);
        if (states == 0)
            break;
        if ((states & absorbing) != 0) {
            steps += i + 1;
            return true;
        }
    }
    steps += i + 1;
    return (states & accept) != 0;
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

constexpr std::uint32_t kNoNode = 0xFFFFFFFF;

// The literal pieces that the patterns of a long list need, one piece a pattern, as one
// Aho-Corasick automaton over folded bytes: a single pass over a name finds every piece the
// name holds, whatever the number of pieces, in at most two steps per byte plus one per
// piece found. The edges are kept sorted per node, one byte and one target each, so that
// memory stays in proportion to the pieces' bytes; only the root, which nearly every byte
// of a name comes back to, has a table of all 256.
class PieceFinder
{
public:
    PieceFinder() { m_rootNext.fill(kNoNode); }

    // The node where the piece ends; pieces given twice share it.
    std::uint32_t add(std::string_view piece, std::uint64_t& steps);
    // Sorts the edges and links every node to the longest proper suffix of it that is also
    // on the trie (its failure), and to the nearest piece along those suffixes.
    void finish(std::uint64_t& steps);

    std::size_t nodeCount() const { return m_nodes.size(); }
    std::size_t heldBytes() const
    {
        return sizeof(*this) + m_nodes.capacity() * sizeof(Node) + m_edgeBytes.capacity() +
               m_edgeTargets.capacity() * sizeof(std::uint32_t);
    }

    // Calls found(node) once for each piece the folded name holds, in the order their
    // first ends are read, until found() returns true; returns whether it did.
    template <typename Found>
    bool scan(std::string_view name, std::uint64_t& steps, Found&& found) const;

private:
    struct Node
    {
        std::uint32_t fail = 0;
        std::uint32_t nextPiece = kNoNode; // the nearest node along the failures ending a piece
        std::uint32_t firstEdge = 0;
        std::uint32_t edgeCount = 0;
        bool endsPiece = false;
    };

    std::uint32_t child(std::uint32_t node, unsigned char byte) const;

    std::vector<Node> m_nodes{Node{}};
    std::array<std::uint32_t, 256> m_rootNext{};
    std::array<std::uint32_t, 256> m_rootNextUnfolded{}; // by the name's byte before folding
    std::vector<unsigned char> m_edgeBytes;
    std::vector<std::uint32_t> m_edgeTargets;
    // While the pieces are added: each node's edges, by byte.
    std::vector<std::vector<std::pair<unsigned char, std::uint32_t>>> m_building{{}};
};

std::uint32_t PieceFinder::child(std::uint32_t node, unsigned char byte) const
{
    if (node == 0)
        return m_rootNext[byte];
    const Node& at = m_nodes[node];
    const auto first = m_edgeBytes.begin() + at.firstEdge;
    const auto last = first + at.edgeCount;
    const auto found = std::lower_bound(first, last, byte);
    if (found == last || *found != byte)
        return kNoNode;
    return m_edgeTargets[static_cast<std::size_t>(found - m_edgeBytes.begin())];
}

std::uint32_t PieceFinder::add(std::string_view piece, std::uint64_t& steps)
{
    std::uint32_t node = 0;
    for (const char c : piece) {
        ++steps;
        const auto byte = static_cast<unsigned char>(c);
        std::uint32_t next = kNoNode;
        if (node == 0) {
            next = m_rootNext[byte];
        } else {
            for (const auto& [edgeByte, target] : m_building[node])
                if (edgeByte == byte)
                    next = target;
        }
        if (next == kNoNode) {
            next = static_cast<std::uint32_t>(m_nodes.size());
            m_nodes.emplace_back();
            m_building.emplace_back();
            if (node == 0)
                m_rootNext[byte] = next;
            else
                m_building[node].emplace_back(byte, next);
        }
        node = next;
    }
    m_nodes[node].endsPiece = true;
    return node;
}

void PieceFinder::finish(std::uint64_t& steps)
{
    for (std::size_t node = 1; node < m_nodes.size(); ++node) {
        auto& edges = m_building[node];
        std::sort(edges.begin(), edges.end());
        m_nodes[node].firstEdge = static_cast<std::uint32_t>(m_edgeBytes.size());
        m_nodes[node].edgeCount = static_cast<std::uint32_t>(edges.size());
        for (const auto& [byte, target] : edges) {
            m_edgeBytes.push_back(byte);
            m_edgeTargets.push_back(target);
        }
    }
    m_building = {};
    const std::array<unsigned char, 256>& fold = casefold::byteTable();
    for (std::size_t byte = 0; byte < 256; ++byte)
        m_rootNextUnfolded[byte] = m_rootNext[fold[byte]];

    // Breadth first, so that a node's failure is linked before its children need it.
    std::vector<std::uint32_t> queue;
    for (std::size_t byte = 0; byte < 256; ++byte)
        if (m_rootNext[byte] != kNoNode)
            queue.push_back(m_rootNext[byte]);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t node = queue[head];
        const Node& parent = m_nodes[node];
        for (std::uint32_t e = parent.firstEdge; e < parent.firstEdge + parent.edgeCount; ++e) {
            const unsigned char byte = m_edgeBytes[e];
            const std::uint32_t target = m_edgeTargets[e];
            std::uint32_t fail = parent.fail;
            std::uint32_t next = child(fail, byte);
            while (next == kNoNode && fail != 0) {
                ++steps;
                fail = m_nodes[fail].fail;
                next = child(fail, byte);
            }
            Node& linked = m_nodes[target];
            linked.fail = next == kNoNode ? 0 : next;
            const Node& suffix = m_nodes[linked.fail];
            linked.nextPiece = suffix.endsPiece ? linked.fail : suffix.nextPiece;
            queue.push_back(target);
            ++steps;
        }
    }
}

template <typename Found>
bool PieceFinder::scan(std::string_view name, std::uint64_t& steps, Found&& found) const
{
    // Which pieces this name has met already: a piece met twice is tried once.
    thread_local std::vector<std::uint32_t> metIn;
    thread_local std::uint32_t generation = 0;
    if (metIn.size() < m_nodes.size())
        metIn.resize(m_nodes.size(), 0);
    if (++generation == 0) {
        std::fill(metIn.begin(), metIn.end(), 0);
        generation = 1;
    }
    const std::array<unsigned char, 256>& fold = casefold::byteTable();
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    std::uint32_t node = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (node == 0) {
            // Most bytes of a name begin no piece: they cost one look each.
            const std::size_t from = i;
            while (i < name.size() && m_rootNextUnfolded[bytes[i]] == kNoNode)
                ++i;
            steps += i - from;
            if (i == name.size())
                break;
            ++steps;
            node = m_rootNextUnfolded[bytes[i]];
        } else {
            ++steps;
            const unsigned char byte = fold[bytes[i]];
            std::uint32_t next = child(node, byte);
            while (next == kNoNode && node != 0) {
                ++steps;
                node = m_nodes[node].fail;
                next = child(node, byte);
            }
            node = next == kNoNode ? 0 : next;
        }
        // A piece met before had the pieces along its failures met with it.
        for (std::uint32_t piece = m_nodes[node].endsPiece ? node : m_nodes[node].nextPiece;
             piece != kNoNode && metIn[piece] != generation; piece = m_nodes[piece].nextPiece) {
            ++steps;
            metIn[piece] = generation;
            if (found(piece))
                return true;
        }
    }
    return false;
}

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
