// The file browser's handlers and chains, on a tree held in memory: the same decisions
// the window's lists follow, here without a widget.
#include "browser/browser_state.h"
#include "browser/filter_entries.h"
#include "fake_volumes.h"

#include <gtest/gtest.h>

namespace {

using dk::BrowserEvent;
using dk::BrowserState;
using dk::BrowserUpdate;
using dk::test::FakeVolumes;
using Events = std::vector<BrowserEvent>;

constexpr int kDriveC = 1;
constexpr int kDriveD = 2;

std::string at(std::string_view relative)
{
    return FakeVolumes::at(relative);
}

// A typed text in the host's form: "/" stands for the separator.
std::string typed(std::string text)
{
    for (char& c : text)
        if (c == '/')
            c = dk::paths::separator;
    return text;
}

class BrowserStateTest : public ::testing::Test
{
protected:
    BrowserStateTest()
    {
        m_volumes.makeDirectories({"c/roms", "c/roms/snes", "c/roms/snes/deep", "d/saves"});
        m_volumes.workingDirectory = at("c/roms");
    }

    BrowserState& state()
    {
        if (!m_state)
            m_state = std::make_unique<BrowserState>(m_volumes);
        return *m_state;
    }

    // Both lists show the place.
    void expectBothAt(std::string_view relative)
    {
        EXPECT_EQ(state().Dir1(), at(relative));
        EXPECT_EQ(state().file1(), at(relative));
    }

    // The text typed into the filter box after selecting all of it, key by key.
    void typeAfresh(const std::string& text)
    {
        for (std::size_t length = 1; length <= text.size(); ++length)
            state().onCombo1Change(typed(text.substr(0, length)));
    }

    FakeVolumes m_volumes;
    std::unique_ptr<BrowserState> m_state;
};

TEST_F(BrowserStateTest, startsOnTheWorkingDirectoryWithAllFiles)
{
    expectBothAt("c/roms");
    EXPECT_EQ(state().pattern(), "*.*");
    EXPECT_EQ(state().drive(), kDriveC);
    EXPECT_EQ(state().drives(),
              std::vector<std::string>(
                  {FakeVolumes::systemRoot(), FakeVolumes::drive("c"), FakeVolumes::drive("d")}));
}

TEST_F(BrowserStateTest, workingDirectoryGoneLeavesTheListsEmptyOnTheFirstDrive)
{
    m_volumes.workingDirectory.clear();
    EXPECT_EQ(state().Dir1(), "");
    EXPECT_EQ(state().file1(), "");
    EXPECT_EQ(state().drive(), 0);
    const BrowserUpdate update = state().setDir1Path(at("d/saves"));
    EXPECT_EQ(update.Dir1, at("d/saves"));
    EXPECT_EQ(update.file1, at("d/saves"));
}

TEST_F(BrowserStateTest, loadSequenceAllFilesSettingMovesNothing)
{
    const BrowserUpdate update = state().setFileName("*.*");
    EXPECT_EQ(update.events, Events());
    EXPECT_FALSE(update.Dir1Moved || update.file1Moved || update.patternChanged);
    EXPECT_EQ(update.pattern, "*.*");
}

struct ChainRow
{
    const char* name;
    const char* action; // "drive", "open", "set" or "type"
    const char* argument;
    const char* path; // where both lists end
    Events events;
    int drive;
};

class ChainTest : public BrowserStateTest, public ::testing::WithParamInterface<ChainRow>
{
};

// Every chain ends when a list is given the path it already shows, after at most three
// handlers, none twice; no handler sets the drive list.
TEST_P(ChainTest, endsAfterAtMostThreeHandlers)
{
    const ChainRow& row = GetParam();
    const std::string action = row.action;
    BrowserUpdate update;
    if (action == "drive")
        update = state().selectDrive(kDriveD);
    else if (action == "open")
        update = state().openDirectory(at(row.argument));
    else if (action == "set")
        update = state().setDir1Path(at(row.argument));
    else // one keystroke, the last of the text
        update = state().onCombo1Change(at(row.argument));
    EXPECT_EQ(update.events, row.events);
    EXPECT_EQ(update.Dir1, at(row.path));
    EXPECT_EQ(update.file1, at(row.path));
    EXPECT_TRUE(update.Dir1Moved);
    EXPECT_TRUE(update.file1Moved);
    expectBothAt(row.path);
    EXPECT_EQ(state().drive(), row.drive);
}

INSTANTIATE_TEST_SUITE_P(
    Browser, ChainTest,
    ::testing::Values(ChainRow{"userSelectsADrive",
                               "drive",
                               "",
                               "d",
                               {BrowserEvent::Drive1Change, BrowserEvent::Dir1Change,
                                BrowserEvent::File1PathChange},
                               kDriveD},
                      ChainRow{"userOpensADirectory",
                               "open",
                               "c/roms/snes",
                               "c/roms/snes",
                               {BrowserEvent::Dir1Change, BrowserEvent::File1PathChange},
                               kDriveC},
                      ChainRow{"Dir1SetByAnotherPart",
                               "set",
                               "d/saves",
                               "d/saves",
                               {BrowserEvent::Dir1Change, BrowserEvent::File1PathChange},
                               kDriveC},
                      ChainRow{"typedDirectoryAndPattern",
                               "type",
                               "c/roms/snes/*.smc",
                               "c/roms/snes",
                               {BrowserEvent::Combo1Change, BrowserEvent::File1PathChange,
                                BrowserEvent::Dir1Change},
                               kDriveC},
                      ChainRow{"typedDirectoryOnAnotherDrive",
                               "type",
                               "d/saves/",
                               "d/saves",
                               {BrowserEvent::Combo1Change, BrowserEvent::File1PathChange,
                                BrowserEvent::Dir1Change},
                               kDriveC}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BrowserStateTest, typingAppliesEachPartialText)
{
    std::vector<std::string> applied;
    for (const char* text : {"", "*", "*.", "*.f"})
        applied.push_back(state().onCombo1Change(text).pattern);
    EXPECT_EQ(applied, std::vector<std::string>({"*.*", "*", "*.", "*.f"}));
    expectBothAt("c/roms");
}

struct TypingRow
{
    const char* name;
    const char* text;
    const char* path; // the lists start in c/roms
    bool pasted;
};

class TypedRelativeDirectoryTest : public BrowserStateTest,
                                   public ::testing::WithParamInterface<TypingRow>
{
};

// A relative directory part is taken from where the file list stood when the typing
// began, so typing it key by key ends where pasting it does.
TEST_P(TypedRelativeDirectoryTest, endsWherePastingItDoes)
{
    const TypingRow& row = GetParam();
    if (row.pasted)
        state().onCombo1Change(typed(row.text));
    else
        typeAfresh(row.text);
    expectBothAt(row.path);
}

INSTANTIATE_TEST_SUITE_P(
    Browser, TypedRelativeDirectoryTest,
    ::testing::Values(TypingRow{"parentWithPatternKeyByKey", "../*.*", "c", false},
                      TypingRow{"parentWithPatternPasted", "../*.*", "c", true},
                      TypingRow{"twoUpKeyByKey", "../../", "", false},
                      TypingRow{"twoUpPasted", "../../", "", true},
                      TypingRow{"upAndDownKeyByKey", "../roms/snes/*.smc", "c/roms/snes", false}),
    [](const auto& row) { return std::string(row.param.name); });

struct AfreshRow
{
    const char* name;
    const char* between;
    const char* path; // where "../" typed after it leads
};

class TypingAfreshTest : public BrowserStateTest, public ::testing::WithParamInterface<AfreshRow>
{
};

// "../" typed in c/roms leads to c. What comes between that and the next "../" decides
// where the next typing begins: still c/roms when nothing came between, else where the
// lists then stand.
TEST_P(TypingAfreshTest, beginsAfterTheListsMoveOrAnEntryIsChosen)
{
    const AfreshRow& row = GetParam();
    const std::string between = row.between;
    typeAfresh("../");
    expectBothAt("c");
    if (between == "entry") {
        state().onCombo1Click(dk::kFilterEntries[0]);
    } else if (between == "open") {
        state().openDirectory(at("c/roms"));
        state().openDirectory(at("c/roms/snes"));
    } else if (between == "save") {
        state().onSaveClick(at("c")); // where the lists stand: nothing moves
    }
    typeAfresh("../");
    expectBothAt(row.path);
}

INSTANTIATE_TEST_SUITE_P(Browser, TypingAfreshTest,
                         ::testing::Values(AfreshRow{"nothingBetween", "", "c"},
                                           AfreshRow{"anEntryChosen", "entry", ""},
                                           AfreshRow{"directoriesOpened", "open", "c/roms"},
                                           AfreshRow{"saveDirClicked", "save", ""}),
                         [](const auto& row) { return std::string(row.param.name); });

// Choosing an entry applies its five-character pattern field, trailing blanks dropped,
// never the whole entry text.
TEST_F(BrowserStateTest, choosingAnEntryAppliesItsPatternField)
{
    const std::pair<std::size_t, const char*> rows[] = {
        {0, "*.*"}, {1, "*.zs?"}, {2, "*.s?c"}, {4, "*.1"}, {6, "*.gb?"}};
    for (const auto& [entry, pattern] : rows) {
        state().setFileName("*.nes"); // something else in force first
        const BrowserUpdate update = state().onCombo1Click(dk::kFilterEntries[entry]);
        EXPECT_EQ(update.events, Events({BrowserEvent::Combo1Click})) << entry;
        EXPECT_EQ(update.pattern, pattern) << entry;
        EXPECT_TRUE(update.patternChanged) << entry;
        EXPECT_FALSE(update.file1Moved) << entry;
    }
}

TEST_F(BrowserStateTest, doubleClickOnAFileSendsCtrlP)
{
    const BrowserUpdate update = state().onFile1DoubleClick();
    EXPECT_EQ(update.events, Events({BrowserEvent::File1DoubleClick}));
    EXPECT_EQ(update.keys, "^p");
    EXPECT_FALSE(update.Dir1Moved || update.file1Moved || update.patternChanged);
    expectBothAt("c/roms");
}

struct PathRow
{
    const char* name;
    std::string path;
    const char* shown;
    bool moves;
};

class PathTest : public BrowserStateTest, public ::testing::WithParamInterface<PathRow>
{
};

// A list moves only to another directory that exists; the file list follows `Dir1`.
TEST_P(PathTest, changesOnlyForAnotherExistingDirectory)
{
    const PathRow& row = GetParam();
    const BrowserUpdate update = state().setDir1Path(row.path);
    expectBothAt(row.shown);
    EXPECT_EQ(update.events, row.moves
                                 ? Events({BrowserEvent::Dir1Change, BrowserEvent::File1PathChange})
                                 : Events());
    EXPECT_EQ(update.Dir1Moved, row.moves);
    EXPECT_EQ(update.file1Moved, row.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Browser, PathTest,
    ::testing::Values(PathRow{"anotherDirectory", at("d/saves"), "d/saves", true},
                      PathRow{"withDotsAndDoubledSeparators", at("c//roms/./snes/deep/../"),
                              "c/roms/snes", true},
                      PathRow{"withATrailingSeparator", at("c/roms/snes/"), "c/roms/snes", true},
                      PathRow{"thePathShown", at("c/roms"), "c/roms", false},
                      PathRow{"missing", at("c/nowhere"), "c/roms", false},
                      PathRow{"aFile", at("c/roms/GAME.SMC"), "c/roms", false},
                      PathRow{"relative", "snes", "c/roms", false},
                      PathRow{"empty", "", "c/roms", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BrowserStateTest, aDriveRootIsShownEvenWhenTheDriveIsNotReady)
{
    m_volumes.systemRootReady = false;
    EXPECT_TRUE(state().canShow(FakeVolumes::systemRoot()));
    EXPECT_FALSE(state().canShow(at("c/nowhere")));
    const BrowserUpdate update = state().selectDrive(0);
    EXPECT_EQ(update.Dir1, FakeVolumes::systemRoot());
    EXPECT_EQ(update.file1, FakeVolumes::systemRoot());
}

struct FileNameRow
{
    const char* name;
    std::string setting;
    const char* path;
    const char* pattern;
    bool moves;
};

class FileNameSettingTest : public BrowserStateTest,
                            public ::testing::WithParamInterface<FileNameRow>
{
};

// A directory part moves the file list, and `Dir1` after it; a part with "*" or "?" is the
// new pattern; a missing directory moves nothing and changes no pattern.
TEST_P(FileNameSettingTest, setsThePatternTheDirectoryOrBoth)
{
    const FileNameRow& row = GetParam();
    const BrowserUpdate update = state().setFileName(row.setting);
    expectBothAt(row.path);
    EXPECT_EQ(update.pattern, row.pattern);
    EXPECT_EQ(update.file1Moved, row.moves);
    EXPECT_EQ(update.events, row.moves
                                 ? Events({BrowserEvent::File1PathChange, BrowserEvent::Dir1Change})
                                 : Events());
}

INSTANTIATE_TEST_SUITE_P(
    Browser, FileNameSettingTest,
    ::testing::Values(
        FileNameRow{"patternOnly", "*.smc", "c/roms", "*.smc", false},
        FileNameRow{"entryFieldWithBlanks", "*.1  ", "c/roms", "*.1", false},
        FileNameRow{"listOfPatterns", "*.sfc;*.fig", "c/roms", "*.sfc;*.fig", false},
        FileNameRow{"directoryPartPlusPattern", at("c/roms/snes/*.SMC"), "c/roms/snes", "*.SMC",
                    true},
        FileNameRow{"relativeDirectoryPart", typed("snes/*.fig"), "c/roms/snes", "*.fig", true},
        FileNameRow{"directoryAlone", at("c/roms/snes/"), "c/roms/snes", "*.*", true},
        FileNameRow{"missingDirectory", at("c/nowhere/*.smc"), "c/roms", "*.*", false},
        FileNameRow{"bareName", "GAME.FIG", "c/roms", "*.*", false},
        FileNameRow{"directoryPartPlusBareName", at("c/roms/snes/a.smc"), "c/roms/snes", "*.*",
                    true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BrowserStateTest, driveShowsItsDirectoryLastShown)
{
    state().selectDrive(kDriveD); // never shown there: its root
    EXPECT_EQ(state().Dir1(), at("d"));
    state().selectDrive(kDriveC);
    EXPECT_EQ(state().Dir1(), at("c/roms"));
    state().setDir1Path(at("c/roms/snes/deep"));
    state().selectDrive(kDriveD);
    state().selectDrive(kDriveC);
    EXPECT_EQ(state().Dir1(), at("c/roms/snes/deep"));
    // Removed since: the nearest directory above it that is still there.
    state().selectDrive(kDriveD);
    m_volumes.remove("c/roms/snes");
    state().selectDrive(kDriveC);
    expectBothAt("c/roms");
    // The drives were read once, at start, however often a directory was shown since.
    EXPECT_EQ(m_volumes.drivesRead, 1);
}

// After a move to another drive by a directory, the drive list still shows the drive
// chosen before; choosing it again is no change and moves nothing.
TEST_F(BrowserStateTest, choosingTheDriveShownMovesNothing)
{
    state().setDir1Path(at("d/saves"));
    const BrowserUpdate update = state().selectDrive(kDriveC);
    EXPECT_EQ(update.events, Events());
    expectBothAt("d/saves");
    EXPECT_EQ(state().drive(), kDriveC);
}

struct VanishedRow
{
    const char* name;
    const char* shown;   // before the folder goes
    const char* removed; // the folder deleted or renamed, and all below it
    const char* opened;  // the entry the user opens
    const char* nearest; // where both lists end
    Events events;
};

class VanishedTest : public BrowserStateTest, public ::testing::WithParamInterface<VanishedRow>
{
};

// Opening a folder that is gone shows the nearest folder above it that is still there, with
// the chain of any path change; when that is the folder shown, `Dir1` shows it afresh.
TEST_P(VanishedTest, openingItShowsTheNearestParentLeft)
{
    const VanishedRow& row = GetParam();
    state().setDir1Path(at(row.shown));
    m_volumes.remove(row.removed);
    const BrowserUpdate update = state().openDirectory(at(row.opened));
    expectBothAt(row.nearest);
    EXPECT_EQ(update.events, row.events);
    EXPECT_TRUE(update.Dir1Moved);
    EXPECT_EQ(update.file1Moved, row.shown != std::string_view(row.nearest));
}

INSTANTIATE_TEST_SUITE_P(
    Browser, VanishedTest,
    ::testing::Values(
        VanishedRow{"aSubdirectoryOfTheFolderShown", "c/roms", "c/roms/snes", "c/roms/snes",
                    "c/roms", Events({BrowserEvent::Dir1Change})},
        VanishedRow{"aSubdirectoryOfAFolderShownThatWentToo", "c/roms/snes", "c/roms/snes",
                    "c/roms/snes/deep", "c/roms",
                    Events({BrowserEvent::Dir1Change, BrowserEvent::File1PathChange})},
        VanishedRow{"aFolderOfTheChainAboveTheOneShown", "c/roms/snes/deep", "c/roms/snes",
                    "c/roms/snes", "c/roms",
                    Events({BrowserEvent::Dir1Change, BrowserEvent::File1PathChange})},
        VanishedRow{"theFolderShownItself", "c/roms/snes", "c/roms/snes", "c/roms/snes", "c/roms",
                    Events({BrowserEvent::Dir1Change, BrowserEvent::File1PathChange})},
        VanishedRow{"everythingUpToTheVolume", "c/roms/snes/deep", "c", "c/roms/snes/deep", "",
                    Events({BrowserEvent::Dir1Change, BrowserEvent::File1PathChange})}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BrowserStateTest, aFolderStillThereOpensAsBefore)
{
    state().setDir1Path(at("c/roms/snes"));
    m_volumes.remove("c/roms/snes/deep");
    EXPECT_EQ(state().openDirectory(at("c/roms")).events,
              Events({BrowserEvent::Dir1Change, BrowserEvent::File1PathChange}));
    expectBothAt("c/roms");
    EXPECT_EQ(state().openDirectory(at("c/roms")).events, Events());
    EXPECT_EQ(state().openDirectory("").events, Events());
}

TEST_F(BrowserStateTest, saveDirMovesTheListsButNotTheDrive)
{
    const BrowserUpdate first = state().onSaveClick(at("d/saves"));
    expectBothAt("d/saves");
    EXPECT_EQ(state().drive(), kDriveC);
    EXPECT_EQ(first.events, Events({BrowserEvent::Dir1Change, BrowserEvent::File1PathChange}));
    EXPECT_TRUE(first.Dir1Moved && first.file1Moved);

    const BrowserUpdate again = state().onSaveClick(at("d/saves"));
    EXPECT_EQ(again.events, Events());
    EXPECT_FALSE(again.Dir1Moved || again.file1Moved);
    expectBothAt("d/saves");
}

class SaveDirNotShownTest
    : public BrowserStateTest,
      public ::testing::WithParamInterface<std::pair<const char*, std::string>>
{
};

TEST_P(SaveDirNotShownTest, movesNothing)
{
    const BrowserUpdate update = state().onSaveClick(GetParam().second);
    EXPECT_EQ(update.events, Events());
    EXPECT_FALSE(update.Dir1Moved || update.file1Moved);
    expectBothAt("c/roms");
}

// SaveStateDir stays empty when the configuration has no file or no field.
// As the palette file built from it, for the tool started in the working directory.
TEST_F(BrowserStateTest, relativeSaveDirIsTakenFromTheWorkingDirectory)
{
    state().setDir1Path(at("d/saves"));
    const BrowserUpdate update = state().onSaveClick(typed("snes/deep/.."));
    expectBothAt("c/roms/snes");
    EXPECT_EQ(update.events, Events({BrowserEvent::Dir1Change, BrowserEvent::File1PathChange}));
    m_volumes.workingDirectory.clear(); // gone: a relative SaveStateDir names nothing
    EXPECT_EQ(state().onSaveClick("deep").events, Events());
    expectBothAt("c/roms/snes");
}

INSTANTIATE_TEST_SUITE_P(
    Browser, SaveDirNotShownTest,
    ::testing::Values(std::pair<const char*, std::string>{"empty", ""},
                      std::pair<const char*, std::string>{"relativeMissing", "saves"},
                      std::pair<const char*, std::string>{"missingDirectory", at("no/such/dir")}),
    [](const auto& row) { return std::string(row.param.first); });

} // namespace

// A folder named from outside the lists moves the drive list too, unlike Save Dir: the
// user's own choice of that drive and then of that directory, each with its chain.
TEST_F(BrowserStateTest, openFolderOnAnotherDriveMovesAllThreeListsAsTheUserWould)
{
    const BrowserUpdate update = state().openFolder(at("d/saves"));
    expectBothAt("d/saves");
    EXPECT_EQ(state().drive(), kDriveD);
    EXPECT_EQ(update.events, Events({BrowserEvent::Drive1Change, BrowserEvent::Dir1Change,
                                     BrowserEvent::File1PathChange, BrowserEvent::Dir1Change,
                                     BrowserEvent::File1PathChange}));
    // The volume remembers it, as after the user's own choice.
    state().selectDrive(kDriveC);
    state().selectDrive(kDriveD);
    expectBothAt("d/saves");
}

TEST_F(BrowserStateTest, openFolderOnTheDriveShownMovesOnlyTheLists)
{
    const BrowserUpdate update = state().openFolder(at("c/roms/snes"));
    expectBothAt("c/roms/snes");
    EXPECT_EQ(state().drive(), kDriveC);
    EXPECT_EQ(update.events, Events({BrowserEvent::Dir1Change, BrowserEvent::File1PathChange}));
    EXPECT_EQ(state().openFolder(at("c/roms/snes")).events, Events());
}

TEST_F(BrowserStateTest, openFolderThatIsGoneMovesNothing)
{
    EXPECT_EQ(state().openFolder(at("d/nowhere")).events, Events());
    expectBothAt("c/roms");
    EXPECT_EQ(state().drive(), kDriveC);
}
