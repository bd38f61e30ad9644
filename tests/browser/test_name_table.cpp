#include "browser/name_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace dk {
namespace {

std::vector<std::string> listed(const NameTable& table)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < table.size(); ++i)
        names.emplace_back(table[i]);
    return names;
}

TEST(NameTable, SortsIgnoringCaseThenByBytes)
{
    const std::vector<std::string> expected = {
        "",
        "_under",
        "A",
        "a",
        "ab",
        "AB.smc",
        "ab.smc",
        "b",
        "Super Mario World (USA).sfc",
        "super mario world (USA).smc",
        "Super Mario World 2.sfc",
        "Zelda",
        "\xC3\xA9t\xC3\xA9",
        "\xFF\xFE",
    };
    std::vector<std::string> shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    EXPECT_EQ(listed(NameTable(shuffled)), expected);
}

// Names with long shared beginnings, every length around the eight-byte steps of the
// sort and the bytes next to the capitals (and capitals with the top bit set, which
// are no letters), streamed in one by one as a directory hands them over, checked
// against a plain comparison sort.
TEST(NameTable, AgreesWithAComparisonSort)
{
    std::mt19937 random(7);
    const std::string letters = "aAbB. _zZ@[`{\xC3\xA9\xC1\xDA";
    std::vector<std::string> names;
    NameTable::Builder streamed;
    for (int i = 0; i < 5000; ++i) {
        std::string name = i % 3 == 0 ? "Super Mario World" : (i % 3 == 1 ? "super" : "");
        const int length = static_cast<int>(random() % 20);
        for (int j = 0; j < length; ++j)
            name += letters[random() % letters.size()];
        names.push_back(name);
        streamed.append(name);
    }
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return lessIgnoringCase(a, b); });
    EXPECT_EQ(listed(NameTable(streamed)), expected);
    EXPECT_EQ(listed(NameTable(names)), expected);
}

// The names are folded once, when the table is made; the filter then takes each name in
// the form it compares. Names are UTF-8 on every host.
TEST(NameTable, FilterSeesNamesFoldedBeyondAscii)
{
    const std::string capital = "\xC3\x89"; // É
    const std::string small = "\xC3\xA9";   // é
    const NameTable table(std::vector<std::string>{"ete.smc", capital + "T" + capital + ".SMC",
                                                   small + "t" + small + ".smc", "\xFF.smc",
                                                   "Zelda.smc"});
    std::vector<std::string> listedNames;
    std::vector<std::uint32_t> rows;
    table.collectMatches(wildcard::Matcher(capital + "*"), rows);
    for (const std::uint32_t row : rows)
        listedNames.emplace_back(table[row]);
    EXPECT_EQ(listedNames, (std::vector<std::string>{capital + "T" + capital + ".SMC",
                                                     small + "t" + small + ".smc"}));
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(wildcard::Matcher(small + "*").matchesFolded(table.matchText(i)),
                  wildcard::Matcher(small + "*").matches(table[i]))
            << table[i];
}

} // namespace
} // namespace dk
