#include "browser/wildcard_pattern.h"

namespace dk::wildcard {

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

std::uint32_t shorterForms(std::string_view pattern)
{
    std::uint32_t count = 0;
    while (pattern.size() > 2 && pattern.substr(pattern.size() - 2) == ".*") {
        pattern.remove_suffix(2);
        ++count;
    }
    return count;
}

} // namespace dk::wildcard
