// The file-system helpers as the window's host asks them: each answer whole and in the
// order the system gave it, whatever pieces it travels in, and a failure as the system's
// reason. Real helper processes, forked by the maker this test starts before any thread.
#include "host/fs_helper.h"
#include "host/helper_frames.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace dk;

struct Frame
{
    char kind;
    std::string data;
    bool operator==(const Frame&) const = default;
};

// The helper's whole answer, waited for with a bound only a hung helper reaches.
std::vector<Frame> answerTo(fshelper::Question question, const std::string& path)
{
    const int descriptor = fshelper::ask(question, path);
    EXPECT_GE(descriptor, 0);
    frames::Reader reader;
    std::vector<Frame> answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        char kind = 0;
        std::string_view data;
        while (reader.next(kind, data))
            answer.push_back({kind, std::string(data)});
        if (!fshelper::waitReadable(descriptor, deadline))
            break;
        char piece[4096];
        const ssize_t got = ::read(descriptor, piece, sizeof piece);
        if (got <= 0)
            break;
        reader.feed(piece, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return answer;
}

class FsHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/test_fs_helper-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        std::filesystem::create_directory(m_root + "/sub");
        write("GAME.SMC", "not a game");
        write(".hidden", "x");
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    void write(const std::string& name, const std::string& bytes) const
    {
        const int fd = ::open((m_root + "/" + name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }

    std::string m_root;
};

TEST(HelperFrames, framesComeWholeWhateverPiecesTheyTravelIn)
{
    std::string stream;
    const std::vector<Frame> sent = {{frames::kFile, "GAME.SMC"},
                                     {frames::kDirectory, std::string("a\0b", 3)},
                                     {frames::kBytes, std::string(70000, 'x')},
                                     {frames::kDone, ""}};
    for (const Frame& frame : sent)
        frames::append(stream, frame.kind, frame.data);
    for (const std::size_t pieceSize :
         {std::size_t{1}, std::size_t{3}, std::size_t{4096}, stream.size()}) {
        frames::Reader reader;
        std::vector<Frame> got;
        for (std::size_t at = 0; at < stream.size(); at += pieceSize) {
            reader.feed(stream.data() + at, std::min(pieceSize, stream.size() - at));
            char kind = 0;
            std::string_view data;
            while (reader.next(kind, data))
                got.push_back({kind, std::string(data)});
        }
        EXPECT_EQ(got, sent) << "pieces of " << pieceSize;
    }
}

TEST_F(FsHelperTest, aFolderComesWithWhatEachEntryIsAndNoHiddenOne)
{
    std::map<std::string, char> entries;
    const std::vector<Frame> answer = answerTo(fshelper::Question::Folder, m_root);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer.back().kind, frames::kDone);
    for (std::size_t i = 0; i + 1 < answer.size(); ++i)
        entries[answer[i].data] = answer[i].kind;
    EXPECT_EQ(entries, (std::map<std::string, char>{{"GAME.SMC", frames::kFile},
                                                    {"sub", frames::kDirectory}}));
}

TEST_F(FsHelperTest, aFolderThatCannotBeReadEndsWithTheSystemsReason)
{
    const std::vector<Frame> answer = answerTo(fshelper::Question::Folder, m_root + "/missing");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].kind, frames::kFailed);
    EXPECT_NE(answer[0].data.find("No such file or directory"), std::string::npos)
        << answer[0].data;
}

TEST_F(FsHelperTest, aStatusSaysWhatLiesThere)
{
    struct Row
    {
        std::string path;
        bool exists, directory;
    };
    for (const Row& row : {Row{m_root + "/sub", true, true}, Row{m_root + "/GAME.SMC", true, false},
                           Row{m_root + "/missing", false, false}}) {
        const std::vector<Frame> answer = answerTo(fshelper::Question::Status, row.path);
        ASSERT_EQ(answer.size(), 2u) << row.path;
        EXPECT_EQ(answer[0].kind, frames::kStatus);
        const fshelper::StatusAnswer status = fshelper::decodeStatus(answer[0].data);
        EXPECT_EQ(status.exists, row.exists) << row.path;
        EXPECT_EQ(status.directory, row.directory) << row.path;
    }
}

TEST_F(FsHelperTest, aReadGivesTheFilesBytesInOrder)
{
    std::string bytes;
    for (int i = 0; i < 50000; ++i)
        bytes += std::to_string(i);
    write("big.ini", bytes);
    std::string got;
    const std::vector<Frame> answer = answerTo(fshelper::Question::Read, m_root + "/big.ini");
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer.back().kind, frames::kDone);
    for (std::size_t i = 0; i + 1 < answer.size(); ++i) {
        EXPECT_EQ(answer[i].kind, frames::kBytes);
        got += answer[i].data;
    }
    EXPECT_EQ(got, bytes);
}

TEST_F(FsHelperTest, aReadOfAFolderFails)
{
    const std::vector<Frame> answer = answerTo(fshelper::Question::Read, m_root + "/sub");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].kind, frames::kFailed);
}

TEST_F(FsHelperTest, aQuestionDroppedUnansweredLeavesTheNextOnesAnswered)
{
    for (int i = 0; i < 20; ++i)
        ::close(fshelper::ask(fshelper::Question::Folder, m_root));
    EXPECT_EQ(answerTo(fshelper::Question::Status, m_root + "/sub").size(), 2u);
}

TEST_F(FsHelperTest, aWaitEndsAtOnceOnceTheProgramEnds)
{
    int pair[2];
    ASSERT_EQ(::pipe(pair), 0);
    fshelper::stopWaiting();
    const auto begun = std::chrono::steady_clock::now();
    EXPECT_FALSE(fshelper::waitReadable(pair[0], begun + std::chrono::seconds(60)));
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(30));
    ::close(pair[0]);
    ::close(pair[1]);
}

} // namespace

int main(int argc, char** argv)
{
    // Before GoogleTest or anything else could start a thread.
    dk::fshelper::startMaker();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
