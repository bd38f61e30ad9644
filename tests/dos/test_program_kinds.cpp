// The kinds of program a tool file can be, told from real files made in the build: the DOS
// stand-in and the header samples assembled with nasm (kind_samples.asm), Windows programs
// linked with mingw-w64, and this test itself as a Linux program. Each is read as the start
// reads it, through the host, under the name of its row.
#include "host/os_host.h"
#include "launcher/program_kind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace dk {
namespace {

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string sample(const std::string& name)
{
    return std::string(DUNEKITE_KIND_SAMPLES) + "/" + name + ".bin";
}

struct KindCase
{
    const char* row;
    std::string source; // the file whose bytes it is
    std::string name;   // the name it lies under
    ProgramKind kind;
};

class ProgramKinds : public testing::TestWithParam<KindCase>
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/dk-kinds-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        [[maybe_unused]] const int removed = std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    std::string m_dir;
};

TEST_P(ProgramKinds, AreToldFromTheFirstBytesAndTheName)
{
    const KindCase& c = GetParam();
    const std::string bytes = c.source.empty() ? std::string() : bytesOf(c.source);
    ASSERT_TRUE(c.source.empty() || !bytes.empty()) << "no sample at " << c.source;
    const std::string file = m_dir + "/" + c.name;
    std::ofstream(file, std::ios::binary) << bytes;
    OsHost host;
    const std::optional<FileStart> start = host.readFileStart(file, kProgramKindBytes);
    ASSERT_TRUE(start);
    EXPECT_LE(start->bytes.size(), kProgramKindBytes);
    EXPECT_EQ(programKind(start->bytes, start->size, c.name), c.kind);
}

std::string self()
{
    char path[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

std::vector<KindCase> cases()
{
    std::vector<KindCase> rows = {
        {"DosStandIn", DUNEKITE_DOS_STAND_IN, "sv.exe", ProgramKind::dos},
        {"DosStandInNamedCom", DUNEKITE_DOS_STAND_IN, "SV.COM", ProgramKind::dos},
        {"ComImage", sample("com"), "tool.com", ProgramKind::dos},
        {"ComImageUpperCase", sample("com"), "TOOL.COM", ProgramKind::dos},
        {"ComImageNamedExe", sample("com"), "sv.exe", ProgramKind::native},
        {"OldLinkersZm", sample("zm"), "sv.exe", ProgramKind::dos},
        {"DosExtendedLe", sample("le"), "sv.exe", ProgramKind::dos},
        {"DosExtendedLx", sample("lx"), "sv.exe", ProgramKind::dos},
        {"NeForWindows", sample("ne_windows"), "sv.exe", ProgramKind::windows16},
        {"NeForBorlandsDosExtender", sample("ne_dos_extended"), "sv.exe", ProgramKind::dos},
        {"NeForOs2", sample("ne_os2"), "sv.exe", ProgramKind::dos},
        {"PeBehindRelocationsAt1Ch", sample("pe_stub"), "sv.exe", ProgramKind::windows},
        {"DjgppStubAndCoff", sample("djgpp"), "sv.exe", ProgramKind::dos},
        {"NegativeOffset", sample("negative"), "sv.exe", ProgramKind::dos},
        {"OffsetPastTheEnd", sample("past_end"), "sv.exe", ProgramKind::dos},
        {"PeBeyondTheBytesRead", sample("far_pe"), "sv.exe", ProgramKind::dos},
        {"ShorterThanItsHeaderSays", sample("truncated"), "sv.exe", ProgramKind::none},
        {"LinuxProgram", self(), "sv.exe", ProgramKind::native},
        {"TextNamedExe", DUNEKITE_KIND_SAMPLES_SOURCE, "sv.exe", ProgramKind::native},
        {"EmptyFile", "", "sv.exe", ProgramKind::native},
        {"EmptyCom", "", "sv.com", ProgramKind::dos},
    };
#ifdef DUNEKITE_WINDOWS_STAND_IN
    rows.push_back({"MingwProgram", DUNEKITE_WINDOWS_STAND_IN, "sv.exe", ProgramKind::windows});
    rows.push_back(
        {"MingwProgramNamedCom", DUNEKITE_WINDOWS_STAND_IN, "sv.com", ProgramKind::windows});
#endif
#ifdef DUNEKITE_WINE_START_EXE
    rows.push_back({"WineHelper", DUNEKITE_WINE_START_EXE, "tmv.exe", ProgramKind::windows});
#endif
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Samples, ProgramKinds, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<KindCase>& row) { return row.param.row; });

} // namespace
} // namespace dk
