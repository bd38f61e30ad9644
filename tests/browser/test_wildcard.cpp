#include "browser/filter_entries.h"
#include "browser/wildcard.h"
#include "listed.h"

#include <gtest/gtest.h>

#include <string>

namespace dk::wildcard {
namespace {

// A character is a UTF-8 sequence: names are UTF-8 inside DuneKite on every host.
constexpr bool kUtf8 = true;

struct Case
{
    std::string patterns;
    std::string name;
    bool listed;
};

// The first five characters of a filter entry, as choosing the entry passes them on.
std::string entryPattern(int number)
{
    return std::string(kFilterEntries[static_cast<std::size_t>(number - 1)]).substr(0, 5);
}

TEST(Wildcard, PatternRules)
{
    const std::string longRun(70, 'a');
    const Case cases[] = {
        // The seven filter entries.
        {entryPattern(1), "GAME.SMC", true},
        {entryPattern(1), "README", true},
        {entryPattern(1), "a.b.c", true},
        {entryPattern(2), "game.zst", true},
        {entryPattern(2), "game.zs1", true},
        {entryPattern(2), "game.zs", true},
        {entryPattern(2), "game.zs12", false},
        {entryPattern(2), "game.z", false},
        {entryPattern(2), "game.zst.bak", false},
        {entryPattern(3), "game.smc", true},
        {entryPattern(3), "game.sfc", true},
        {entryPattern(3), "game.sc", false},
        {entryPattern(3), "game.smcc", false},
        {entryPattern(4), "game.fig", true},
        {entryPattern(4), "game.figs", false},
        {entryPattern(4), "fig", false},
        {entryPattern(5), "game.1", true},
        {entryPattern(5), "game.11", false},
        {entryPattern(5), "game.1.bak", false},
        {entryPattern(6), "game.nes", true},
        {entryPattern(6), "game.nez", false},
        {entryPattern(7), "game.gb", true},
        {entryPattern(7), "game.gbc", true},
        {entryPattern(7), "game.gbca", false},
        {entryPattern(7), "game.g", false},
        // "?" may match none only where it ends the name part or the pattern.
        {"GAM?.smc", "GAM.smc", true},
        {"GAM?.smc", "GAME.smc", true},
        {"GAM?.smc", "GAMES.smc", false},
        {"a?c", "ac", false},
        {"a?c", "abc", true},
        {"*.z??", "x.z", true},
        {"*.z??", "x.zip", true},
        {"*.z??", "x.zipx", false},
        // Letter case is ignored.
        {"*.SMC", "game.smc", true},
        {"*.smc", "GAME.SMC", true},
        {"Zelda*", "zELDA 3.sfc", true},
        // "*" matches any run, none included.
        {"game*", "game", true},
        {"*", "anything at all", true},
        {"*a*b*c", "xaxbxc", true},
        {"*a*b*c", "xaxcxb", false},
        {"*a*a*a*a*a*a*a*b", std::string(200, 'a'), false},
        // "X.*" also lists X without an extension, but not X with more letters.
        {"a.*", "a", true},
        {"a.*", "a.txt", true},
        {"a.*", "ab", false},
        // Lists separated by ";".
        {"*.smc;*.sfc", "game.sfc", true},
        {"*.smc;*.sfc", "game.smc", true},
        {"*.smc;*.sfc", "game.fig", false},
        {"*.smc; *.sfc ", "game.sfc", true},
        {"*.smc;", "game.smc", true},
        {";;", "game.smc", false},
        // Trailing blanks are not part of a pattern.
        {"*.1  ", "game.1", true},
        {"*.*  ", "README", true},
        // A character is a UTF-8 sequence; a broken byte is one character.
        {"?x", "\xC3\xA9x", kUtf8},
        {"??x", "\xC3\xA9x", !kUtf8},
        {"?.txt", "\xC3\xA9.txt", kUtf8},
        {"?x", "\xFFx", true},
        {"\xC3\xA9*", "\xC3\xA9t\xC3\xA9.smc", true},
        {"*.smc", "bad\xFF\xFE.smc", true},
        // Patterns too long for the one-word automaton take the same rules.
        {"*" + longRun + "?", longRun + "b", true},
        {"*" + longRun + "?", longRun, true},
        {"*" + longRun + "?", longRun.substr(1), false},
        {longRun + "?x", longRun + "\xC3\xA9x", kUtf8},
        {longRun + "*.SMC", longRun + " (USA).smc", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::listedUnder(c.patterns, c.name), c.listed)
            << '"' << c.patterns << "\" on \"" << c.name << '"';
}

TEST(Wildcard, EveryNameMatchesAllFilesPatterns)
{
    EXPECT_TRUE(Matcher().matchesEverything());
    EXPECT_TRUE(Matcher("*.*").matchesEverything());
    EXPECT_TRUE(Matcher("*.smc;*").matchesEverything());
    EXPECT_FALSE(Matcher("*.smc").matchesEverything());
}

// A long list is indexed by what its patterns need (their ends, their longest literal
// pieces); it must list exactly what its patterns list one at a time. The pieces here end
// inside one another ("abc", "bc", "c"), begin inside one another, repeat, and straddle a
// multi-byte character, are shared by several patterns, and some patterns have no literal
// at all.
TEST(Wildcard, ALongListListsWhatItsPatternsListOneByOne)
{
    const std::string patterns[] = {"*abc*",   "*bc*?",    "*c?*",   "*x*abcd*", "*?\xC3\xA9?*",
                                    "*\xA9t*", "*zz*zz*",  "??",     "*??.?*",   "a*",
                                    "*.sm?",   "*ab*ab*b", "*AB*",   "*b.*",     "*bb.*",
                                    "*cab*",   "*ca?b*",   "*ab*q*", "*ab*r?*",  "*q*ab*q*"};
    const std::string names[] = {"abc",
                                 "xabcd",
                                 "ab",
                                 "bcx",
                                 "cz",
                                 "c",
                                 "\xC3\xA9t\xC3\xA9",
                                 "a.b",
                                 "zzzz",
                                 "zzz",
                                 "bb",
                                 "bb.txt",
                                 "b.",
                                 "x.smc",
                                 "CAB",
                                 "cazb",
                                 "abab",
                                 "ababb",
                                 "xcaab",
                                 "\xFF"
                                 "ab",
                                 "q",
                                 "qq.q",
                                 "ABCD",
                                 "ab.cd",
                                 "x\xA9tz",
                                 "xyz.sm",
                                 "abq",
                                 "qab",
                                 "xabrr",
                                 "qabq",
                                 "xab.r"};
    std::string list;
    for (const std::string& pattern : patterns)
        list += (list.empty() ? "" : ";") + pattern;
    const Matcher whole(list);
    for (const std::string& name : names) {
        bool anyAlone = false;
        for (const std::string& pattern : patterns)
            anyAlone = anyAlone || Matcher(pattern).matches(name);
        EXPECT_EQ(whole.matches(name), anyAlone) << '"' << name << '"';
    }
}

} // namespace
} // namespace dk::wildcard
