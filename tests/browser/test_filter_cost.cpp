// What a filter pattern costs, whatever is pasted into the filter box: each pattern goes
// through the browser's own handler and is matched against a directory's name table, and
// the matcher's work and memory are bounded by the sizes of the inputs.
#include "browser/browser_state.h"
#include "browser/name_table.h"
#include "browser/wildcard.h"
#include "fake_volumes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace dk {
namespace {

using test::FakeVolumes;

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A list of `parts` patterns "*.e0;*.e1;...", or with `around` "*w0*;*w1*;...".
std::string numberedList(std::size_t parts, bool around)
{
    std::string list;
    for (std::size_t i = 0; i < parts; ++i) {
        if (i > 0)
            list += ';';
        list += around ? "*w" + std::to_string(i) + "*" : "*.e" + std::to_string(i);
    }
    return list;
}

// Names as a ROM folder holds them, and the longest and oddest a file system allows.
std::vector<std::string> folderNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i) {
        names.push_back("Game " + std::to_string(i) + " (USA).smc");
        names.push_back("w" + std::to_string(i) + ".e" + std::to_string(i % 1200));
        names.push_back("save" + std::to_string(i) + ".zs" + std::to_string(i % 10));
    }
    names.push_back(std::string(255, 'a'));
    names.push_back(repeated(".a", 127));
    names.push_back(repeated("?*", 127));
    names.push_back(".hidden");
    names.push_back("." + std::string(254, '.'));
    names.push_back("\xC3\x89T\xC3\x89 " + std::string(240, 'x') + ".SMC");
    names.push_back("bad\xFF\xFE.smc");
    return names;
}

struct Family
{
    const char* what;
    std::string pattern;
    std::function<bool(std::string_view)> listed;
};

bool beginsWithDot(std::string_view name)
{
    return name.front() == '.';
}

bool endsWithListedExtension(std::string_view name, std::size_t parts)
{
    const std::size_t dot = name.rfind(".e");
    if (dot == std::string_view::npos || dot + 2 == name.size())
        return false;
    const std::string_view digits = name.substr(dot + 2);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos ||
        (digits.size() > 1 && digits.front() == '0'))
        return false;
    return std::stoul(std::string(digits)) < parts;
}

std::vector<Family> pathologicalFamilies()
{
    return {
        {"dot star x1000", repeated(".*", 1000), beginsWithDot},
        {"dot star x16383", repeated(".*", 16383), beginsWithDot},
        {"question marks x32767", std::string(32767, '?'), [](std::string_view) { return true; }},
        {"question marks x32766 then x", std::string(32766, '?') + "x",
         [](std::string_view) { return false; }},
        {"stars x32767", std::string(32767, '*'), [](std::string_view) { return true; }},
        {"star a x16383", repeated("*a", 16383), [](std::string_view) { return false; }},
        {"star question x16383", repeated("*?", 16383), [](std::string_view) { return false; }},
        {"question dot x10922", repeated("?.", 10922) + "?",
         [](std::string_view name) {
             // 10,922 dots, each after at most one character: longer than any name.
             return std::count(name.begin(), name.end(), '.') == 10922;
         }},
        {"list of 100 extensions", numberedList(100, false),
         [](std::string_view name) { return endsWithListedExtension(name, 100); }},
        {"list of 1000 extensions", numberedList(1000, false),
         [](std::string_view name) { return endsWithListedExtension(name, 1000); }},
        {"list of 1000 words", numberedList(1000, true),
         [](std::string_view name) { return name.find('w') == 0; }},
    };
}

class FilterCost : public ::testing::Test
{
protected:
    FilterCost() : m_names(folderNames()) { m_volumes.workingDirectory = FakeVolumes::at(""); }

    FakeVolumes m_volumes;
    NameTable m_names;
};

TEST_F(FilterCost, PathologicalPatternsCostInProportionToTheirInputs)
{
    std::size_t nameBytes = 0;
    for (std::size_t i = 0; i < m_names.size(); ++i)
        nameBytes += m_names[i].size();

    for (const Family& family : pathologicalFamilies()) {
        SCOPED_TRACE(family.what);
        BrowserState state(m_volumes);
        const BrowserUpdate update = state.onCombo1Change(family.pattern);
        ASSERT_EQ(update.pattern, family.pattern);

        const wildcard::Matcher matcher(update.pattern);
        std::vector<std::uint32_t> rows;
        m_names.collectMatches(matcher, rows);

        std::vector<std::uint32_t> expected;
        for (std::size_t i = 0; i < m_names.size(); ++i)
            if (family.listed(m_names[i]))
                expected.push_back(static_cast<std::uint32_t>(i));
        EXPECT_EQ(rows, expected);

        // A few steps per byte of each name and of the pattern; memory at most 128 bytes per
        // byte of the pattern, however it repeats itself.
        const std::size_t pattern = family.pattern.size();
        EXPECT_LE(matcher.steps(), 4 * (nameBytes + m_names.size() * (pattern + 1)));
        EXPECT_LE(matcher.heldBytes(), 128 * pattern + 65536);
    }
}

// Between two "*" the states alive are at most the characters read since the first of
// them: a name costs at most its length times that, however long the pattern.
TEST(FilterWork, ANameCostsAtMostItsLengthTimesTheStatesAlive)
{
    const std::string name(255, 'a');
    const struct
    {
        const char* what;
        std::string pattern;
        bool listed;
    } cases[] = {
        {"a segment almost matched everywhere", "*" + std::string(200, 'a') + "b", false},
        {"a segment matched at the end", "*" + std::string(200, 'a'), true},
        {"question runs between dots", "*" + repeated("a??.", 100), false},
        {"long segments after a star", repeated("*" + std::string(100, 'a'), 300), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wildcard::Matcher matcher(c.pattern);
        const std::uint64_t compiled = matcher.steps();
        EXPECT_EQ(matcher.matches(name), c.listed);
        const std::uint64_t n = name.size();
        EXPECT_LE(matcher.steps() - compiled, (n + 1) * (2 * n + 4) + 1);
    }
}

// Thousands of patterns with no end to tie them to and letters common in names: each name
// still costs about one pass, however many of the patterns share its letters and pairs of
// them, and a name that holds a pattern's piece tries that pattern alone.
TEST(FilterWork, ALongListOfInfixPatternsCostsAboutOnePassOverEachName)
{
    const std::string list = numberedList(3000, true);
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        // Every pair of digits, and a "w" before none of them.
        std::string digits;
        for (std::size_t k = 0; digits.size() < 240; ++k)
            digits += std::to_string(static_cast<std::size_t>(i + 1) * 7919 * (k + 3));
        names.push_back(digits.substr(0, 240) + " w.W (" + std::to_string(i) + ").smc");
        names.push_back("Game " + std::to_string(i) + " W" + std::to_string(i * 13) + ".sfc");
        names.push_back("w" + digits.substr(0, 254));
    }
    names.push_back("aw");
    names.push_back("w3000");
    const NameTable table(names);

    const wildcard::Matcher matcher(list);
    const std::uint64_t compiled = matcher.steps();
    std::vector<std::uint32_t> rows;
    table.collectMatches(matcher, rows);

    std::vector<std::uint32_t> expected;
    std::size_t nameBytes = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string_view name = table[i];
        nameBytes += name.size();
        // "wN" for a number below 3000 is in the name when a digit follows a "w".
        for (std::size_t k = 0; k + 1 < name.size(); ++k)
            if ((name[k] == 'w' || name[k] == 'W') && name[k + 1] >= '0' && name[k + 1] <= '9') {
                expected.push_back(static_cast<std::uint32_t>(i));
                break;
            }
    }
    EXPECT_EQ(rows, expected);
    EXPECT_LE(compiled, 4 * list.size());
    EXPECT_LE(matcher.steps() - compiled, 3 * (nameBytes + table.size()));
    EXPECT_LE(matcher.heldBytes(), 128 * list.size() + 65536);
}

} // namespace
} // namespace dk
