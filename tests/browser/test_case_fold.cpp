// Letter case beyond ASCII, through the folding itself and through the filter's matcher.
// Names are UTF-8 on both hosts, so the same table holds under Wine.
#include "listed.h"
#include "text/case_fold.h"

#include <gtest/gtest.h>

#include <string>

namespace dk::casefold {
namespace {

struct Listing
{
    std::string pattern;
    std::string name;
    bool listed;
};

std::string asciiFolded(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void expectListings(const std::vector<Listing>& cases)
{
    for (const Listing& c : cases)
        EXPECT_EQ(test::listedUnder(c.pattern, c.name), c.listed)
            << '"' << c.pattern << "\" on \"" << c.name << '"';
}

TEST(CaseFold, Utf8LettersFoldOneToOne)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\xC3\x89T\xC3\x89.SMC", "\xC3\xA9t\xC3\xA9.smc"},                       // ÉTÉ.SMC
        {"\xC3\x80\xC3\x96\xC3\x98\xC3\x9E", "\xC3\xA0\xC3\xB6\xC3\xB8\xC3\xBE"}, // ÀÖØÞ
        {"\xC5\xB8", "\xC3\xBF"},                                                 // Ÿ to ÿ
        {"\xC3\x9F", "\xC3\x9F"},                                 // ß stays ß, not "ss"
        {"\xE1\xBA\x9E", "\xC3\x9F"},                             // ẞ to ß
        {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x83"}, // ΣΑΣ to σασ
        {"\xCF\x82", "\xCF\x83"},                                 // final ς to σ
        {"\xD0\x9F\xD0\xA0\xD0\x98\xD0\x81", "\xD0\xBF\xD1\x80\xD0\xB8\xD1\x91"}, // ПРИЁ
        {"\xE2\x84\xAA", "k"},                                            // Kelvin sign to k
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},                         // Deseret, 4 bytes
        {"\xE6\x97\xA5\xE6\x9C\xAC.SFC", "\xE6\x97\xA5\xE6\x9C\xAC.sfc"}, // no case: as is
        // Bytes that are no valid UTF-8 stay, and do not hide the letters around them.
        {"\xFF\xC3\x89\xC3", "\xFF\xC3\xA9\xC3"},
        {"\xC0\x81\xED\xA0\x80\xF4\x90\x80\x80", "\xC0\x81\xED\xA0\x80\xF4\x90\x80\x80"},
        {"\xC3\xC3\x89", "\xC3\xC3\xA9"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(folded(name), expected) << name;
        // The byte table already does ASCII: only the other letters ask for a copy.
        EXPECT_EQ(needsFolding(name), folded(name) != asciiFolded(name)) << name;
    }
}

TEST(CaseFold, Utf8NamesListedWhateverTheirCase)
{
    expectListings({
        {"\xC3\x89*", "\xC3\xA9t\xC3\xA9.smc", true},        // É* lists été.smc
        {"\xC3\x89*", "\xC3\x89T\xC3\x89.SMC", true},        // ... and ÉTÉ.SMC
        {"\xC3\xA9*", "\xC3\x89T\xC3\x89.SMC", true},        // é* lists ÉTÉ.SMC
        {"*\xC3\x96*", "m\xC3\xB6we.fig", true},             // *Ö* lists möwe.fig
        {"?t?.smc", "\xC3\x89T\xC3\x89.SMC", true},          // "?" is one letter, folded or not
        {"\xC3\x9F*", "\xE1\xBA\x9E.smc", true},             // ß* lists ẞ.smc
        {"SS*", "\xC3\x9F.smc", false},                      // simple folding: ß is not "ss"
        {"\xCE\xA3*", "\xCF\x83\xCE\xBF\xCF\x86.nes", true}, // Σ* lists σοφ.nes
        {"*\xCF\x82.nes", "\xCE\xA3.NES", true},             // *ς.nes lists Σ.NES
        {"\xD0\x96?.gb", "\xD0\xB6\xD0\x9A.GB", true},       // Ж?.gb lists жК.GB
        {"\xD0\x96*", "\xD0\x97.gb", false},                 // Ж is not З
        {"*K*", "\xE2\x84\xAA.smc", true},                   // the Kelvin sign is a k
        {"\xFF*", "\xFF.smc", true},                         // broken bytes as bytes
        {"\xDF*", "\xFF.smc", false},
        {"\xC3*", "\xC3\xA9.smc", false}, // a lone lead byte is no é
        {"*.smc", "\xC3\x89T\xC3\x89\xFF.SMC", true},
    });
}

} // namespace
} // namespace dk::casefold
