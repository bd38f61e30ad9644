// What a character is, asked of both parts of DuneKite that count them: the filter's "?"
// (through the name table and the compiled matcher, as the file list asks) and the
// palette's name part, which drops a name's last four characters. Both must count alike,
// and a byte that starts no sequence of strict UTF-8 is a character of its own.
#include "host/path_form.h"
#include "launcher/palette.h"
#include "listed.h"

#include <gtest/gtest.h>

#include <string>

namespace dk {
namespace {

struct Counted
{
    const char* what;
    std::string bytes;
    std::size_t characters;
};

TEST(Characters, TheFilterAndThePaletteCountAlike)
{
    const Counted cases[] = {
        {"an ASCII letter", "a", 1},
        {"e acute", "\xC3\xA9", 1},
        {"a character of three bytes", "\xE2\x82\xAC", 1},
        {"a character of four bytes", "\xF0\x9F\x98\x80", 1},
        {"an overlong NUL", "\xC0\x80", 2},
        {"an overlong slash of three bytes", "\xE0\x80\xAF", 3},
        {"a surrogate", "\xED\xA0\x80", 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 4},
        {"a lone continuation byte", "\x80", 1},
        {"a sequence cut short", "\xE2\x82", 2},
        {"a byte no sequence begins with", "\xFF", 1},
    };
    const std::string separator(1, paths::separator);
    for (const Counted& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = c.bytes + "x";
        const std::string counted(c.characters, '?');
        EXPECT_TRUE(test::listedUnder(counted + "x", name));
        EXPECT_FALSE(test::listedUnder(counted + "?x", name));
        EXPECT_FALSE(test::listedUnder(counted.substr(1) + "x", name));

        // The separator, three letters and the bytes: four characters dropped leave the
        // separator and as many letters as the bytes have characters beyond the first.
        const std::string kept = (separator + "abc").substr(0, c.characters);
        EXPECT_EQ(namePart("C:" + separator + "abc" + c.bytes), kept);
    }
}

} // namespace
} // namespace dk
