#include "field_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace dk {
namespace {

std::vector<std::string> readAll(const std::string& text)
{
    FieldReader reader(text);
    std::vector<std::string> fields;
    while (!reader.atEnd())
        fields.push_back(reader.next());
    return fields;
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
        fields.push_back(reader.next());
    return fields;
}

// Another test source has a struct of the same name with other members; the unnamed namespace
// keeps the two apart.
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
    for (const std::size_t piece : {1, 2, 3, 5})
        EXPECT_EQ(readAllInPieces(GetParam().content, piece), GetParam().fields) << piece;
}

INSTANTIATE_TEST_SUITE_P(
    Content, FieldReaderTable,
    testing::Values(ReadCase{"OneLine", "C:\\ZSNES", {"C:\\ZSNES"}},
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
                    ReadCase{"NonUtf8BytesKept", "/roms/\xff\xfe", {"/roms/\xff\xfe"}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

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
    EXPECT_EQ(reader.next(), "/first");
    ASSERT_FALSE(reader.atEnd());
    EXPECT_THROW(reader.next(), std::runtime_error);
}

} // namespace
} // namespace dk
