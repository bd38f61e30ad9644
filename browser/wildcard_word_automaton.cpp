#include "browser/wildcard_word_automaton.h"

#include "text/case_fold.h"
#include "text/utf8.h"

#include <algorithm>

namespace dk::wildcard {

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

} // namespace dk::wildcard
