#include "browser/wildcard_piece_finder.h"

namespace dk::wildcard {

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

} // namespace dk::wildcard
