#include "browser/directory_list.h"
#include "browser/file_list.h"
#include "browser/wait_note.h"
#include "tests/support/recording_host.h"
#include "tree.h"

#include <QtTest>
#include <algorithm>

using dk::DirectoryList;
using dk::FileList;
using dk::FolderListener;
using dk::FolderReading;
using dk::test::rowsOf;

namespace {

// A host whose folders answer when the test says: each reading asked for waits in
// `waiting` until the test hands it its entries and its end.
class LateHost : public dk::test::RecordingHost
{
public:
    struct Waiting
    {
        std::string directory;
        FolderListener* listener;
    };
    std::vector<Waiting> waiting;

    std::unique_ptr<FolderReading> readFolder(const std::string& directory,
                                              FolderListener& listener) override
    {
        waiting.push_back({directory, &listener});
        return std::make_unique<Handle>(*this, listener);
    }

    // Hands the reading of `directory` these entries (a trailing '/' marks a folder).
    void answer(const std::string& directory, const std::vector<std::string>& entries, bool end)
    {
        for (const Waiting& reading : std::vector<Waiting>(waiting)) {
            if (reading.directory != directory)
                continue;
            for (const std::string& entry : entries) {
                const bool folder = entry.ends_with('/');
                reading.listener->entry(folder ? entry.substr(0, entry.size() - 1) : entry, folder);
            }
            reading.listener->batchEnded();
            if (end) {
                forget(reading.listener);
                reading.listener->ended({});
            }
        }
    }

private:
    class Handle : public FolderReading
    {
    public:
        Handle(LateHost& host, FolderListener& listener) : m_host(host), m_listener(listener) {}
        ~Handle() override { m_host.forget(&m_listener); }

    private:
        LateHost& m_host;
        FolderListener& m_listener;
    };

    void forget(FolderListener* listener)
    {
        std::erase_if(waiting, [listener](const Waiting& w) { return w.listener == listener; });
    }
};

} // namespace

// The lists on a folder that answers late: what the user sees meanwhile, and that what
// comes at last is shown as if it had come at once.
class TestLateFolders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void aFolderThatAnswersWithinTheMomentIsShownWhole();
    void pastTheMomentTheListIsMarkedAndFillsAsNamesCome();
    void aFileToSelectIsSelectedOnceItsNamesHaveCome();
    void leavingAFolderDropsItsReading();
    void keysWithinTheMomentMeanTheRowsThatCome();
    void theDirectoryListShowsTheChainAtOnceAndTheSubfoldersLate();

private:
    static bool marked(const QAbstractScrollArea& list)
    {
        return !list.accessibleDescription().isEmpty();
    }

    LateHost m_host;
};

void TestLateFolders::init()
{
    m_host.waiting.clear();
}

void TestLateFolders::aFolderThatAnswersWithinTheMomentIsShownWhole()
{
    FileList list(m_host);
    list.showFiles("/slow", "*.*");
    QVERIFY(list.reading());
    m_host.answer("/slow", {"b.smc", "sub/"}, false);
    QCOMPARE(rowsOf(list), QStringList());
    m_host.answer("/slow", {"a.smc"}, true);
    QVERIFY(!list.reading());
    QCOMPARE(rowsOf(list), (QStringList{"a.smc", "b.smc"}));
    QVERIFY(!marked(list));
}

void TestLateFolders::pastTheMomentTheListIsMarkedAndFillsAsNamesCome()
{
    FileList list(m_host);
    list.showFiles("/slow", "*.smc");
    m_host.answer("/slow", {"b.smc", "x.txt"}, false);
    QTRY_VERIFY_WITH_TIMEOUT(marked(list), 60000);
    QCOMPARE(rowsOf(list), QStringList{"b.smc"});
    m_host.answer("/slow", {"a.smc"}, false);
    QCOMPARE(rowsOf(list), (QStringList{"a.smc", "b.smc"}));
    m_host.answer("/slow", {}, true);
    QVERIFY(!marked(list));
    QVERIFY(!list.reading());
}

void TestLateFolders::aFileToSelectIsSelectedOnceItsNamesHaveCome()
{
    FileList list(m_host);
    list.showFiles("/slow", "*.*");
    list.selectFile("b.smc");
    QCOMPARE(list.fileName(), std::string());
    m_host.answer("/slow", {"a.smc", "b.smc"}, true);
    QCOMPARE(list.fileName(), std::string("b.smc"));
}

void TestLateFolders::leavingAFolderDropsItsReading()
{
    FileList list(m_host);
    list.showFiles("/hung", "*.*");
    list.showFiles("/other", "*.*");
    QCOMPARE(m_host.waiting.size(), std::size_t{1});
    QCOMPARE(m_host.waiting.front().directory, std::string("/other"));
    m_host.answer("/other", {"o.smc"}, true);
    QCOMPARE(rowsOf(list), QStringList{"o.smc"});
    QCOMPARE(list.path(), std::string("/other"));
}

// A key pressed while the folder has not answered yet, within the moment, waits for its
// names, as it would have had the folder answered at once; past the moment, with the list
// marked, keys act on what the list shows.
void TestLateFolders::keysWithinTheMomentMeanTheRowsThatCome()
{
    FileList list(m_host);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.showFiles("/slow", "*.*");
    QTest::keyClick(&list, Qt::Key_B);
    QCOMPARE(list.fileName(), std::string());
    m_host.answer("/slow", {"a.smc", "b.smc", "c.smc"}, true);
    QTRY_COMPARE_WITH_TIMEOUT(list.fileName(), std::string("b.smc"), 60000);

    list.showFiles("/later", "*.*");
    QTRY_VERIFY_WITH_TIMEOUT(marked(list), 60000);
    m_host.answer("/later", {"x.smc", "y.smc"}, false);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.fileName(), std::string("x.smc"));
    m_host.answer("/later", {}, true);
}

void TestLateFolders::theDirectoryListShowsTheChainAtOnceAndTheSubfoldersLate()
{
    DirectoryList list(m_host);
    list.showDirectory("/slow/roms");
    QCOMPARE(rowsOf(list), (QStringList{"/", "slow", "roms"}));
    m_host.answer("/slow/roms", {"snes/", "GAME.SMC"}, true);
    QCOMPARE(rowsOf(list), (QStringList{"/", "slow", "roms", "snes"}));
    QCOMPARE(list.currentIndex().row(), 2);
}

QTEST_MAIN(TestLateFolders)
#include "tst_late_folders.moc"
