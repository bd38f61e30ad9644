#include "launcher/program_kind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace dk {
namespace {

void put(std::string& bytes, std::size_t offset, std::uint32_t value, int width)
{
    if (bytes.size() < offset + static_cast<std::size_t>(width))
        bytes.resize(offset + static_cast<std::size_t>(width), '\0');
    for (int i = 0; i < width; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A DOS header that claims `pages` pages, the last holding `lastPage` bytes, and a header
// of `paragraphs` paragraphs, with the offset at 3Ch; 64 bytes long.
std::string header(std::uint32_t lastPage, std::uint32_t pages, std::uint32_t paragraphs,
                   std::uint32_t offset = 0, const char* signature = "MZ")
{
    std::string bytes(64, '\0');
    bytes[0] = signature[0];
    bytes[1] = signature[1];
    put(bytes, 2, lastPage, 2);
    put(bytes, 4, pages, 2);
    put(bytes, 8, paragraphs, 2);
    put(bytes, 0x3C, offset, 4);
    return bytes;
}

struct KindCase
{
    const char* row;
    std::string bytes;
    std::uint64_t size; // 0: as many as the bytes
    std::string name;
    ProgramKind kind;
};

class Kinds : public testing::TestWithParam<KindCase>
{
};

TEST_P(Kinds, FollowTheHeadersAndTheName)
{
    const KindCase& c = GetParam();
    EXPECT_EQ(programKind(c.bytes, c.size == 0 ? c.bytes.size() : c.size, c.name), c.kind);
}

std::string withAt(std::string bytes, std::size_t offset, const std::string& text)
{
    if (bytes.size() < offset + text.size())
        bytes.resize(offset + text.size(), '\0');
    bytes.replace(offset, text.size(), text);
    return bytes;
}

std::string ne(std::uint32_t system)
{
    std::string bytes = withAt(header(0x80, 1, 4, 0x40), 0x40, "NE");
    put(bytes, 0x40 + 0x36, system, 1);
    bytes.resize(0x80, '\0');
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Kinds,
    testing::Values(
        // The size the header claims: whole pages, the last one as full as it says.
        KindCase{"LastPageFull", header(100, 1, 4), 100, "a.exe", ProgramKind::dos},
        KindCase{"LastPageOneShort", header(100, 1, 4), 99, "a.exe", ProgramKind::none},
        KindCase{"TwoPagesTheLastOfTen", header(10, 2, 4), 522, "a.exe", ProgramKind::dos},
        KindCase{"TwoPagesOneShort", header(10, 2, 4), 521, "a.exe", ProgramKind::none},
        KindCase{"ZeroMeansAWholeLastPage", header(0, 2, 4), 1024, "a.exe", ProgramKind::dos},
        KindCase{"ZeroMeansAWholeLastPageShort", header(0, 2, 4), 1023, "a.exe", ProgramKind::none},
        KindCase{"LongerThanItSaysIsFine", header(100, 1, 4), 5000, "a.exe", ProgramKind::dos},
        KindCase{"HeaderLargerThanTheProgram", header(32, 1, 4), 64, "a.exe", ProgramKind::none},
        KindCase{"OnlyTheSignature", "MZ", 0, "a.exe", ProgramKind::none},
        KindCase{"TooShortForTheHeader", std::string("MZ\x10\0\x01\0\0\0\0\0", 10), 0, "a.exe",
                 ProgramKind::none},
        KindCase{"ZmShort", "ZM", 0, "a.exe", ProgramKind::none},
        KindCase{"ZmWhole", header(64, 1, 4, 0, "ZM"), 0, "a.exe", ProgramKind::dos},
        // Windows reads its own header whatever the DOS one claims.
        KindCase{"PeWithGarbageCounts",
                 withAt(header(0xFFFF, 0xFFFF, 0xFFFF, 0x40), 0x40, std::string("PE\0\0", 4)), 0,
                 "a.exe", ProgramKind::windows},
        KindCase{"PeSignatureCutOff", withAt(header(0x42, 1, 4, 0x40), 0x40, "PE"), 0, "a.exe",
                 ProgramKind::dos},
        KindCase{"PeNamedCom", withAt(header(0x44, 1, 4, 0x40), 0x40, std::string("PE\0\0", 4)), 0,
                 "a.com", ProgramKind::windows},
        KindCase{"NeWindows", ne(2), 0, "a.exe", ProgramKind::windows16},
        KindCase{"NeUnknownSystem", ne(0), 0, "a.exe", ProgramKind::dos},
        KindCase{"NeWindows386", ne(4), 0, "a.exe", ProgramKind::dos},
        KindCase{"NeBorlandDosExtender", ne(5), 0, "a.exe", ProgramKind::dos},
        KindCase{"NeTargetCutOff", withAt(header(0x42, 1, 4, 0x40), 0x40, "NE"), 0, "a.exe",
                 ProgramKind::dos},
        // An offset beyond what was read, in a longer file: its header goes unseen.
        KindCase{"OffsetBeyondTheBytesRead", header(0, 16, 4, 0x2000), 0x2004, "a.exe",
                 ProgramKind::dos},
        KindCase{"NegativeOffset", header(64, 1, 4, 0x80000000u), 0, "a.exe", ProgramKind::dos},
        // Without "MZ" only the name counts, in any letter case.
        KindCase{"Com", "\xb4\x4c\xcd\x21", 0, "tool.com", ProgramKind::dos},
        KindCase{"ComMixedCase", "\xb4\x4c\xcd\x21", 0, "Tool.Com", ProgramKind::dos},
        KindCase{"ComOnlyAsExtension", "\xb4\x4c\xcd\x21", 0, "tool.comx", ProgramKind::native},
        KindCase{"ComWithoutDot", "\xb4\x4c\xcd\x21", 0, "toolcom", ProgramKind::native},
        KindCase{"JustDotCom", "", 0, ".com", ProgramKind::dos},
        KindCase{"Script", "#!/bin/sh\n", 0, "sv.exe", ProgramKind::native},
        KindCase{"LowerCaseMz", "mz", 0, "sv.exe", ProgramKind::native},
        KindCase{"Empty", "", 0, "sv.exe", ProgramKind::native}),
    [](const testing::TestParamInfo<KindCase>& row) { return row.param.row; });

} // namespace
} // namespace dk
