#include "host/dosbox_search_windows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace dk {
namespace {

// A machine as a user has it: dunekite.exe's folder, a PATH, the installers' folders.
dosbox::WindowsPlaces machine()
{
    dosbox::WindowsPlaces places;
    places.programFolder = "C:\\Tools\\DuneKite";
    places.path = "C:\\Windows\\system32;C:\\Windows;C:\\Bin";
    places.programFilesX86 = "C:\\Program Files (x86)";
    places.programFiles = "C:\\Program Files";
    places.localAppData = "C:\\Users\\ana\\AppData\\Local";
    places.systemDrive = "C:";
    return places;
}

struct SearchCase
{
    const char* row;
    dosbox::WindowsPlaces places;
    std::vector<std::string> files; // the regular files there are
    std::string program;            // the one found; empty: none
    bool userSettings = false;
    std::optional<DosBoxFlavour> flavour; // what the place found says; none: the name tells
};

class Search : public testing::TestWithParam<SearchCase>
{
};

TEST_P(Search, TakesTheFirstPlaceInOrder)
{
    const SearchCase& c = GetParam();
    const std::set<std::string> files(c.files.begin(), c.files.end());
    std::vector<std::string> asked;
    const std::optional<DosBox> found =
        dosbox::findOnWindows(c.places, [&](const std::string& path) {
            asked.push_back(path);
            return files.count(path) != 0;
        });
    if (c.program.empty()) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->program, c.program);
    EXPECT_EQ(found->userSettings, c.userSettings);
    EXPECT_EQ(found->flavour, c.flavour);
    // Nothing relative is ever asked for: it would be looked up in the working folder.
    for (const std::string& path : asked)
        EXPECT_FALSE(path.empty() || path.front() == '\\') << path;
}

dosbox::WindowsPlaces with(void (*change)(dosbox::WindowsPlaces&))
{
    dosbox::WindowsPlaces places = machine();
    change(places);
    return places;
}

const char* const kBeside = "C:\\Tools\\DuneKite\\DOSBox.exe";
const char* const kBesideLower = "C:\\Tools\\DuneKite\\dosbox.exe";
const char* const kBesideX = "C:\\Tools\\DuneKite\\dosbox-x.exe";
const char* const kOnPath = "C:\\Bin\\dosbox.exe";
const char* const kOnPathX = "C:\\Bin\\dosbox-x.exe";
const char* const kClassic86 = "C:\\Program Files (x86)\\DOSBox-0.74-3\\DOSBox.exe";
const char* const kClassic = "C:\\Program Files\\DOSBox-0.74-3\\DOSBox.exe";
const char* const kStagingDefault = "C:\\Program Files\\DOSBox Staging\\dosbox.exe";
const char* const kStagingUserDefault =
    "C:\\Users\\ana\\AppData\\Local\\Programs\\DOSBox Staging\\dosbox.exe";
const char* const kStagingRoot = "C:\\DOSBox Staging\\dosbox.exe";
const char* const kStagingOldRoot = "C:\\dosbox-staging\\dosbox.exe";
const char* const kXDefault = "C:\\DOSBox-X\\dosbox-x.exe";
const char* const kSettings = "C:\\Users\\ana\\AppData\\Local\\DOSBox\\dosbox-0.74-3.conf";

INSTANTIATE_TEST_SUITE_P(
    Table, Search,
    testing::Values(
        SearchCase{"Nowhere", machine(), {}, ""},
        SearchCase{"NowhereAndWindowsSaysNothing", dosbox::WindowsPlaces{}, {}, ""},
        SearchCase{"BesideDuneKite", machine(), {kBeside, kOnPath, kClassic86}, kBeside},
        SearchCase{"BesideInLowerCase", machine(), {kBesideLower, kOnPath}, kBesideLower},
        SearchCase{"BesideTheXOne", machine(), {kBesideX, kOnPath}, kBesideX, true},
        SearchCase{"BesideBothSpellings", machine(), {kBesideLower, kBeside}, kBeside},
        SearchCase{"BesideTheClassicBeforeX", machine(), {kBesideX, kBesideLower}, kBesideLower},
        SearchCase{"OnPath", machine(), {kOnPath, kClassic86}, kOnPath},
        SearchCase{"OnPathTheXOne", machine(), {kOnPathX, kClassic86}, kOnPathX, true},
        SearchCase{"OnPathEachFolderBothNamesFirst",
                   with([](dosbox::WindowsPlaces& p) { p.path = "C:\\A;C:\\Bin"; }),
                   {"C:\\A\\dosbox-x.exe", kOnPath},
                   "C:\\A\\dosbox-x.exe",
                   true},
        SearchCase{"OnPathQuotedWithASemicolon",
                   with([](dosbox::WindowsPlaces& p) { p.path = "\"C:\\My;Games\";C:\\Bin"; }),
                   {"C:\\My;Games\\dosbox.exe", kOnPath},
                   "C:\\My;Games\\dosbox.exe"},
        SearchCase{"OnPathEndingInABackslash",
                   with([](dosbox::WindowsPlaces& p) { p.path = "C:\\Games\\"; }),
                   {"C:\\Games\\dosbox.exe"},
                   "C:\\Games\\dosbox.exe"},
        SearchCase{"OnPathEmptyEntriesSkipped",
                   with([](dosbox::WindowsPlaces& p) { p.path = ";;C:\\Bin;"; }),
                   {kOnPath},
                   kOnPath},
        SearchCase{"ClassicInProgramFilesX86", machine(), {kClassic86, kClassic}, kClassic86},
        SearchCase{"ClassicInProgramFiles", machine(), {kClassic, kStagingDefault}, kClassic},
        SearchCase{
            "ClassicWithItsUsersSettings", machine(), {kClassic86, kSettings}, kClassic86, true},
        SearchCase{"StagingByTheUsersKey",
                   with([](dosbox::WindowsPlaces& p) {
                       p.stagingUser = "D:\\Staging";
                       p.stagingMachine = "E:\\Staging";
                   }),
                   {"D:\\Staging\\dosbox.exe", "E:\\Staging\\dosbox.exe", kStagingDefault},
                   "D:\\Staging\\dosbox.exe",
                   false,
                   DosBoxFlavour::staging},
        SearchCase{"StagingByTheMachinesKey",
                   with([](dosbox::WindowsPlaces& p) {
                       p.stagingUser = "D:\\Gone";
                       p.stagingMachine = "E:\\Staging\\";
                   }),
                   {"E:\\Staging\\dosbox.exe", kStagingDefault},
                   "E:\\Staging\\dosbox.exe",
                   false,
                   DosBoxFlavour::staging},
        SearchCase{"StagingKeyBeforeX",
                   with([](dosbox::WindowsPlaces& p) {
                       p.stagingMachine = "E:\\Staging";
                       p.xUser = "D:\\X";
                   }),
                   {"E:\\Staging\\dosbox.exe", "D:\\X\\dosbox-x.exe"},
                   "E:\\Staging\\dosbox.exe",
                   false,
                   DosBoxFlavour::staging},
        SearchCase{"XByTheUsersKey",
                   with([](dosbox::WindowsPlaces& p) {
                       p.xUser = "D:\\X";
                       p.xMachine = "E:\\X";
                   }),
                   {"D:\\X\\dosbox-x.exe", "E:\\X\\dosbox-x.exe", kXDefault},
                   "D:\\X\\dosbox-x.exe",
                   true},
        SearchCase{"XByTheMachinesKey",
                   with([](dosbox::WindowsPlaces& p) { p.xMachine = "E:\\X"; }),
                   {"E:\\X\\dosbox-x.exe", kXDefault},
                   "E:\\X\\dosbox-x.exe",
                   true},
        SearchCase{"KeysBeforeTheDefaultFolders",
                   with([](dosbox::WindowsPlaces& p) { p.xMachine = "E:\\X"; }),
                   {"E:\\X\\dosbox-x.exe", kStagingDefault},
                   "E:\\X\\dosbox-x.exe",
                   true},
        SearchCase{"StagingOnTheSystemDrive",
                   machine(),
                   {kStagingRoot, kStagingOldRoot, kStagingDefault, kXDefault},
                   kStagingRoot,
                   false,
                   DosBoxFlavour::staging},
        SearchCase{"StagingOnTheSystemDriveAsEarlierInstallersPutIt",
                   machine(),
                   {kStagingOldRoot, kStagingDefault},
                   kStagingOldRoot,
                   false,
                   DosBoxFlavour::staging},
        SearchCase{"StagingInProgramFiles",
                   machine(),
                   {kStagingDefault, kXDefault},
                   kStagingDefault,
                   false,
                   DosBoxFlavour::staging},
        SearchCase{"StagingForOneUser",
                   machine(),
                   {kStagingUserDefault, kXDefault},
                   kStagingUserDefault,
                   false,
                   DosBoxFlavour::staging},
        SearchCase{"AStagingOnPathIsToldByItsName", machine(), {kOnPath, kStagingRoot}, kOnPath},
        SearchCase{"XInItsDefaultFolder", machine(), {kXDefault}, kXDefault, true},
        SearchCase{"NoSystemDriveNoRootGuess",
                   with([](dosbox::WindowsPlaces& p) { p.systemDrive.clear(); }),
                   {"\\DOSBox-X\\dosbox-x.exe"},
                   ""},
        SearchCase{"NoProgramFolderNoRelativeGuess",
                   with([](dosbox::WindowsPlaces& p) { p.programFolder.clear(); }),
                   {"\\DOSBox.exe", "DOSBox.exe"},
                   ""},
        SearchCase{"BesideBeforePathBeforeInstalls",
                   with([](dosbox::WindowsPlaces& p) { p.stagingUser = "D:\\Staging"; }),
                   {kBesideX, kOnPath, kClassic86, "D:\\Staging\\dosbox.exe", kXDefault},
                   kBesideX,
                   true}),
    [](const testing::TestParamInfo<SearchCase>& row) { return std::string(row.param.row); });

} // namespace
} // namespace dk
