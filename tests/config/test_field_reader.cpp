#include "config/field_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace dk {
namespace {

std::vector<std::string> readAll(const std::string& text)
{
    FieldReader reader(text);
    std::vector<std::string> fields;
    while (!reader.atEnd())
        fields.push_back(reader.next().text);
    return fields;
}

// The bytes of UTF-16 text with its byte-order mark in front.
std::string utf16(std::u16string_view text, bool bigEndian = false)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The same text handed over by a source a few bytes at a time, so that every field, line
// end and byte-order mark is split across pieces somewhere.
std::vector<std::string> readAllInPieces(const std::string& text, std::size_t piece)
{
    std::size_t given = 0;
    FieldReader reader([&](char* buffer, std::size_t capacity) {
        const std::size_t count = std::min({piece, capacity, text.size() - given});
        text.copy(buffer, count, given);
        given += count;
        return count;
    });
    std::vector<std::string> fields;
    while (!reader.atEnd())
        fields.push_back(reader.next().text);
    return fields;
}

struct ReadCase
{
    const char* name;
    std::string content;
    std::vector<std::string> fields;
};

class FieldReaderTable : public testing::TestWithParam<ReadCase>
{
};

TEST_P(FieldReaderTable, ReadsTheFieldsInOrder)
{
    EXPECT_EQ(readAll(GetParam().content), GetParam().fields);
}

TEST_P(FieldReaderTable, ReadsTheSameFieldsFromASourceInPieces)
{
    for (const std::size_t piece : {1u, 2u, 3u, 5u})
        EXPECT_EQ(readAllInPieces(GetParam().content, piece), GetParam().fields) << piece;
}

INSTANTIATE_TEST_SUITE_P(
    Content, FieldReaderTable,
    testing::Values(
        ReadCase{"OneLine", "C:\\ZSNES", {"C:\\ZSNES"}},
        ReadCase{"TwoLines", "C:\\OLD\nC:\\NEW", {"C:\\OLD", "C:\\NEW"}},
        ReadCase{"CommaSeparated", "C:\\ONE,C:\\TWO", {"C:\\ONE", "C:\\TWO"}},
        ReadCase{"Quoted", "\"C:\\ZSNES\"", {"C:\\ZSNES"}},
        ReadCase{"QuotedKeepsCommaAndBlanks", "\"C:\\A, B \"", {"C:\\A, B "}},
        ReadCase{"BlanksInFront", "   C:\\ZSNES", {"C:\\ZSNES"}},
        ReadCase{"SectionLineIsAField", "[Paths]\nC:\\ZSNES", {"[Paths]", "C:\\ZSNES"}},
        ReadCase{"KeyValueIsOneField", "dir=C:\\ZSNES", {"dir=C:\\ZSNES"}},
        ReadCase{"Empty", "", {}},
        ReadCase{"CrLf", "C:\\OLD\r\nC:\\NEW\r\n", {"C:\\OLD", "C:\\NEW"}},
        ReadCase{"CrAlone", "C:\\OLD\rC:\\NEW", {"C:\\OLD", "C:\\NEW"}},
        ReadCase{"ByteOrderMark",
                 "\xEF\xBB\xBF"
                 "C:\\ZSNES",
                 {"C:\\ZSNES"}},
        ReadCase{"TrailingBlankLines", "C:\\ZSNES\n\n  \n", {"C:\\ZSNES"}},
        ReadCase{"BlankLineBetween", "C:\\A\n\nC:\\B", {"C:\\A", "C:\\B"}},
        ReadCase{"OpenQuoteRunsToLineEnd", "\"C:\\A,B\nC:\\C", {"C:\\A,B", "C:\\C"}},
        ReadCase{"TabsAreBlanks", "\t C:\\ZSNES \t", {"C:\\ZSNES"}},
        ReadCase{"BlanksInsideStay", "C:\\MY DIR", {"C:\\MY DIR"}},
        ReadCase{"DigitsHeldAsWritten", "007.50", {"007.50"}},
        ReadCase{"EmptyFieldBetweenCommas", "a,,b", {"a", "", "b"}},
        ReadCase{"TrailingBackslashKept", "C:\\ZSNES\\", {"C:\\ZSNES\\"}},
        ReadCase{"NonUtf8BytesKept", "/roms/\xff\xfe", {"/roms/\xff\xfe"}},
        ReadCase{"Utf16LittleEndian", utf16(u"C:\\OLD\r\nC:\\NEW\r\n"), {"C:\\OLD", "C:\\NEW"}},
        ReadCase{"Utf16BigEndian", utf16(u"C:\\OLD\r\nC:\\NEW\r\n", true), {"C:\\OLD", "C:\\NEW"}},
        ReadCase{"Utf16CrAlone", utf16(u"/old\r/new\r"), {"/old", "/new"}},
        ReadCase{"Utf16QuotedWithComma", utf16(u" \"/a, b\",/c"), {"/a, b", "/c"}},
        ReadCase{"Utf16ToUtf8",
                 utf16(u"/\u00E9t\u00E9/\u65E5\u672C"),
                 {"/\xC3\xA9t\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC"}},
        ReadCase{"Utf16SurrogatePair", utf16(u"/\U0001F600", true), {"/\xF0\x9F\x98\x80"}},
        ReadCase{"Utf16MarkAlone", utf16(u""), {}},
        ReadCase{"Utf16OddTrailingByteIsNul", utf16(u"/saves") + "x", {std::string("/saves\0", 7)}},
        ReadCase{"Utf16OddByteAfterLineEndIsAField",
                 utf16(u"/saves\n") + "x",
                 {"/saves", std::string(1, '\0')}},
        ReadCase{"Utf16LoneHighSurrogateIsNul",
                 utf16(u"/a\xD800"
                       u"b,/c"),
                 {std::string("/a\0b", 4), "/c"}},
        ReadCase{"Utf16LoneLowSurrogateIsNul", utf16(u"/a\xDC00", true), {std::string("/a\0", 3)}},
        ReadCase{"Utf16HighSurrogateAtTheEndIsNul", utf16(u"/a\xD83D"), {std::string("/a\0", 3)}},
        ReadCase{"Utf16WithoutMarkIsBytes", std::string("/\0a\0", 4), {std::string("/\0a\0", 4)}},
        ReadCase{"Utf8MarkThenUtf16MarkIsBytes", "\xEF\xBB\xBF\xFF\xFE/", {"\xFF\xFE/"}}),
    [](const testing::TestParamInfo<ReadCase>& row) { return row.param.name; });

TEST(FieldReader, TellsTheEncodingByTheMark)
{
    using Encoding = FieldReader::Encoding;
    EXPECT_EQ(FieldReader(utf16(u"/a")).encoding(), Encoding::Utf16);
    EXPECT_EQ(FieldReader(utf16(u"/a", true)).encoding(), Encoding::Utf16);
    EXPECT_EQ(FieldReader(std::string("\xEF\xBB\xBF/a")).encoding(), Encoding::Utf8);
    EXPECT_EQ(FieldReader(std::string("/a")).encoding(), Encoding::AsWritten);
    EXPECT_EQ(FieldReader(std::string("\xFF")).encoding(), Encoding::AsWritten);
    EXPECT_EQ(FieldReader(std::string("")).encoding(), Encoding::AsWritten);
}

// Fields kept up to a limit of four bytes, read whole and a byte at a time.
struct LimitCase
{
    const char* name;
    std::string content;
    std::vector<FieldReader::Field> fields;
};

class FieldReaderLimit : public testing::TestWithParam<LimitCase>
{
};

TEST_P(FieldReaderLimit, KeepsNoMoreOfAFieldThanTheLimit)
{
    for (const std::size_t piece : {std::size_t(1), std::size_t(64)}) {
        std::size_t given = 0;
        const std::string& text = GetParam().content;
        FieldReader reader(
            [&](char* buffer, std::size_t capacity) {
                const std::size_t count = text.copy(buffer, std::min(piece, capacity), given);
                given += count;
                return count;
            },
            4);
        std::vector<FieldReader::Field> fields;
        while (!reader.atEnd())
            fields.push_back(reader.next());
        EXPECT_EQ(fields, GetParam().fields) << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Content, FieldReaderLimit,
    testing::Values(LimitCase{"AsLongAsTheLimit", "abcd", {{"abcd", true}}},
                    LimitCase{"OneByteLonger", "abcde", {{"abcd", false}}},
                    LimitCase{"TrailingBlanksPastTheLimitAreDropped", "abcd  \t", {{"abcd", true}}},
                    LimitCase{"BlanksThenMorePastTheLimit", "abcd  e", {{"abcd", false}}},
                    LimitCase{"BlanksInQuotesCount", "\"abcd \"", {{"abcd", false}}},
                    LimitCase{
                        "LongFieldThenShortOne", "abcdefgh\r\nxy", {{"abcd", false}, {"xy", true}}},
                    LimitCase{"Utf16CountsItsUtf8",
                              utf16(u"\u00E9\u00E9,\u00E9\u00E9\u00E9"),
                              {{"\xC3\xA9\xC3\xA9", true}, {"\xC3\xA9\xC3\xA9", false}}}),
    [](const testing::TestParamInfo<LimitCase>& row) { return row.param.name; });

// However long the text, the reader reads it to its end and keeps no more than the limit.
TEST(FieldReader, ATwentyMegabyteLineIsReadToItsEndKeepingTheLimit)
{
    constexpr std::size_t kSize = 20 * 1000 * 1000;
    std::size_t given = 0;
    std::size_t calls = 0;
    FieldReader reader([&](char* buffer, std::size_t capacity) {
        ++calls;
        const std::size_t count = std::min(capacity, kSize - given);
        std::fill_n(buffer, count, given + count == kSize ? '!' : 'x');
        given += count;
        return count;
    });
    ASSERT_FALSE(reader.atEnd());
    const FieldReader::Field field = reader.next();
    EXPECT_EQ(field.text, std::string(paths::kLongestPathBytes, 'x'));
    EXPECT_FALSE(field.whole);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(given, kSize);
    EXPECT_LT(calls, kSize / 4096); // pieces, not bytes
}

TEST(FieldReader, LastFieldIsTheOneThatStays)
{
    // What the configuration read keeps: every field replaces the one before.
    std::string last = "untouched";
    for (const std::string& field : readAll("[Paths]\nC:\\OLD,C:\\NEW\n"))
        last = field;
    EXPECT_EQ(last, "C:\\NEW");
}

TEST(FieldReader, AFailingSourceFailsTheReadAndKeepsWhatWasRead)
{
    int calls = 0;
    FieldReader reader([&calls](char* buffer, std::size_t capacity) -> std::size_t {
        if (++calls > 1)
            throw std::runtime_error("read failed");
        const std::string first = "/first\n/sec";
        return first.copy(buffer, std::min(capacity, first.size()));
    });
    ASSERT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.next().text, "/first");
    ASSERT_FALSE(reader.atEnd());
    EXPECT_THROW(reader.next(), std::runtime_error);
}

} // namespace
} // namespace dk
