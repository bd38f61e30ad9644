#pragma once

#include "text/case_fold.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace dk::wildcard {

inline constexpr std::uint32_t kNoNode = 0xFFFFFFFF;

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

// In the header with scan(), which calls it for most bytes of a name: inlined there.
inline std::uint32_t PieceFinder::child(std::uint32_t node, unsigned char byte) const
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

} // namespace dk::wildcard
