#include "host/os_host.h"
#include "host/windows/wide_text.h"
#include "tests/support/windows/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dk {
namespace {

// One environment variable set for a test, as it was again afterwards.
class SetVariable
{
public:
    SetVariable(const wchar_t* name, const std::string& value) : m_name(name)
    {
        std::wstring old(32767, L'\0');
        const DWORD length =
            ::GetEnvironmentVariableW(name, old.data(), static_cast<DWORD>(old.size()));
        if (length > 0 && length < old.size())
            m_old = old.substr(0, length);
        ::SetEnvironmentVariableW(name, wide::fromUtf8(value).c_str());
    }
    ~SetVariable() { ::SetEnvironmentVariableW(m_name, m_old ? m_old->c_str() : nullptr); }
    SetVariable(const SetVariable&) = delete;
    SetVariable& operator=(const SetVariable&) = delete;

private:
    const wchar_t* m_name;
    std::optional<std::wstring> m_old;
};

// The places DOSBox is looked for, each pointed into a fresh folder, so that no DOSBox of
// the prefix's own is found; nothing lies beside the test program.
class DosBoxLookup : public testing::Test
{
protected:
    test::TempDir dir;
    SetVariable path{L"PATH", dir.makeDirectories("bin")};
    SetVariable x86{L"ProgramFiles(x86)", dir.makeDirectories("pf86")};
    SetVariable programFiles{L"ProgramFiles", dir.makeDirectories("pf")};
    SetVariable local{L"LOCALAPPDATA", dir.makeDirectories("local")};
    SetVariable drive{L"SystemDrive", dir.makeDirectories("drive")};
    OsHost host;
};

TEST_F(DosBoxLookup, NoneWhereThereIsNone)
{
    EXPECT_FALSE(host.findDosBox());
}

TEST_F(DosBoxLookup, OnPathBeforeTheInstallFolder)
{
    const std::string onPath = dir.writeFile("bin\\dosbox.exe");
    dir.makeDirectories("pf86\\DOSBox-0.74-3");
    dir.writeFile("pf86\\DOSBox-0.74-3\\DOSBox.exe");
    const std::optional<DosBox> found = host.findDosBox();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->program, onPath);
    EXPECT_FALSE(found->userSettings);
}

TEST_F(DosBoxLookup, TheInstallFolderWithTheUsersSettings)
{
    dir.makeDirectories("pf86\\DOSBox-0.74-3");
    dir.makeDirectories("local\\DOSBox");
    const std::string installed = dir.writeFile("pf86\\DOSBox-0.74-3\\DOSBox.exe");
    dir.writeFile("local\\DOSBox\\dosbox-0.74-3.conf");
    const std::optional<DosBox> found = host.findDosBox();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->program, installed);
    EXPECT_TRUE(found->userSettings);
}

TEST_F(DosBoxLookup, TheFolderTheUsersRegistryNames)
{
    const std::string folder = dir.makeDirectories("Mé DOSBox-X");
    const std::string program = dir.writeFile("Mé DOSBox-X\\dosbox-x.exe");
    const std::wstring value = wide::fromUtf8(folder);
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\DOSBox-X", L"Path", REG_SZ,
                                value.c_str(),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    const std::optional<DosBox> found = host.findDosBox();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\DOSBox-X");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->program, program);
}

} // namespace
} // namespace dk
