#include "browser/file_list.h"
#include "tests/support/driving.h"
#include "tests/support/recording_host.h"
#include "tree.h"

#include <QSignalSpy>
#include <QtTest>

using dk::FileList;
using dk::test::rowsOf;

// `file1` on a temp directory tree, through the real control: it shows the files of the
// directory it is given that match the pattern it is given. Which directory and pattern
// those are is the browser's decision (test_browser_state).
class TestFileList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheFilesOnlySorted();
    void showsTheFilesThatMatchThePattern_data();
    void showsTheFilesThatMatchThePattern();
    void patternFiltersTheNamesAlreadyRead();
    void oddNamesAreListedAndSelectedByteForByte_data();
    void oddNamesAreListedAndSelectedByteForByte();
    void keyboardMovesTheSelection();
    void doubleClickOnAFileIsReported();
    void removedDirectoryLeavesTheListUsable();

private:
    // For paths below the tree's top; the top itself is kept in `m_root`.
    std::string at(const std::string& relative) const { return m_tree->at(relative); }

    std::unique_ptr<dk::test::Tree> m_tree;
    std::string m_root;
    dk::test::RecordingHost m_host;
    std::unique_ptr<FileList> m_list;
};

void TestFileList::init()
{
    m_tree = std::make_unique<dk::test::Tree>();
    QVERIFY2(m_tree->isValid(), qPrintable(m_tree->errorString()));
    m_root = m_tree->root();
    // The mixed case tests both sorting and matching, `readme` has no dot for "*.*" to match
    // literally, and `.hidden.smc` must stay out of the rows.
    for (const char* name :
         {"zeta.smc", "Alpha.SMC", "beta.sfc", "GAME.FIG", "game.zst", "readme", ".hidden.smc"})
        QVERIFY(m_tree->makeFile(name));
    QVERIFY(m_tree->makeDirectory("roms"));
    QVERIFY(m_tree->makeDirectory("roms/snes"));
    for (const char* name : {"b.smc", "a.smc", "c.fig"})
        QVERIFY(m_tree->makeFile(std::string("roms/") + name));
    m_host.reset();
    m_list = std::make_unique<FileList>(m_host);
    // Tall enough for all six rows with space left below them, which the Page Down step and the
    // click under the last row both need.
    m_list->resize(200, 300);
    m_list->showFiles(m_root, "*.*");
}

void TestFileList::cleanup()
{
    m_list.reset();
    m_tree.reset();
}

void TestFileList::showsTheFilesOnlySorted()
{
    QCOMPARE(m_list->path(), m_root);
    QCOMPARE(m_list->pattern(), "*.*");
    // The order ignores case: by bytes, GAME.FIG would come before beta.sfc. The directory `roms`
    // is left out, and `readme` shows that "*.*" means every name, with or without a dot.
    QCOMPARE(rowsOf(*m_list),
             QStringList({"Alpha.SMC", "beta.sfc", "GAME.FIG", "game.zst", "readme", "zeta.smc"}));
    QCOMPARE(m_list->fileName(), "");
}

void TestFileList::showsTheFilesThatMatchThePattern_data()
{
    QTest::addColumn<QString>("directory"); // relative to the temp directory
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("rows");

    // Patterns ignore case in both directions: "*.smc" finds Alpha.SMC here, and "*.SMC" finds
    // a.smc further down. A semicolon separates alternatives.
    QTest::newRow("pattern only") << ""
                                  << "*.smc" << QStringList({"Alpha.SMC", "zeta.smc"});
    QTest::newRow("list of patterns") << ""
                                      << "*.sfc;*.fig" << QStringList({"beta.sfc", "GAME.FIG"});
    QTest::newRow("another directory and pattern") << "/roms"
                                                   << "*.SMC" << QStringList({"a.smc", "b.smc"});
    QTest::newRow("another directory, all files")
        << "/roms"
        << "*.*" << QStringList({"a.smc", "b.smc", "c.fig"});
}

void TestFileList::showsTheFilesThatMatchThePattern()
{
    QFETCH(QString, directory);
    QFETCH(QString, pattern);
    QFETCH(QStringList, rows);

    // The directory column is appended as it stands, so an empty one keeps the root and "/roms"
    // brings its own separator.
    m_list->showFiles(m_root + directory.toStdString(), pattern.toStdString());
    QCOMPARE(QString::fromStdString(m_list->path()), m_tree->path() + directory);
    QCOMPARE(QString::fromStdString(m_list->pattern()), pattern);
    QCOMPARE(rowsOf(*m_list), rows);
}

void TestFileList::patternFiltersTheNamesAlreadyRead()
{
    // Created after `init()` had the root read. It matches "*.smc", so its absence below proves
    // that a new pattern works on the names in memory and not on the disk.
    QVERIFY(m_tree->makeFile("late.smc"));
    m_list->showFiles(m_root, "*.smc");
    QCOMPARE(rowsOf(*m_list), QStringList({"Alpha.SMC", "zeta.smc"}));
    m_list->showFiles(m_root, "*.smc"); // the path shown: not read again either
    QCOMPARE(rowsOf(*m_list), QStringList({"Alpha.SMC", "zeta.smc"}));
}

void TestFileList::oddNamesAreListedAndSelectedByteForByte_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");

    QTest::newRow("blanks") << QByteArray("my  game .smc") << "my  game .smc";
    // The `*` and `?` belong to the file's name here; they must be matched and shown as plain
    // characters, not taken as wildcards.
    QTest::newRow("shell characters")
        << QByteArray("it's \"a\"; $(x) `id` & | > *?.smc") << "it's \"a\"; $(x) `id` & | > *?.smc";
    QTest::newRow("non-ASCII") << QByteArray("\xC3\xA9t\xC3\xA9 \xE2\x98\x85.smc")
                               << QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xE2\x98\x85.smc");
    // FF and FE are not valid in UTF-8, so each is shown as U+FFFD, encoded as EF BF BD. The text
    // no longer tells which bytes stood there, so `fileName()` cannot be derived from it.
    QTest::newRow("not UTF-8") << QByteArray("bad\xFF\xFE.smc")
                               << QString::fromUtf8("bad\xEF\xBF\xBD\xEF\xBF\xBD.smc");
    // 251 letters and the 4 of ".smc" make 255 bytes, the longest file name common Linux file
    // systems take.
    const QByteArray longName = QByteArray(251, 'L') + ".smc";
    QTest::newRow("255 bytes") << longName << QString::fromLatin1(longName);
}

void TestFileList::oddNamesAreListedAndSelectedByteForByte()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);

    QVERIFY(m_tree->makeDirectory("odd"));
    QVERIFY(m_tree->makeFile("odd/" + name.toStdString()));
    // A second row, so that selecting the odd name is a real choice.
    QVERIFY(m_tree->makeFile("odd/plain.smc"));
    m_list->showFiles(at("odd"), "*.smc");
    QVERIFY(rowsOf(*m_list).contains(shown));
    QVERIFY(dk::test::clickRow(m_list.get(), shown));
    // Compares bytes, not text: for the name that is not UTF-8, a round trip through QString would
    // give EF BF BD in place of FF.
    QCOMPARE(QByteArray::fromStdString(m_list->fileName()), name);
}

void TestFileList::keyboardMovesTheSelection()
{
    // No row is selected at first, so Down goes to the first row and not to the second.
    QTest::keyClick(m_list.get(), Qt::Key_Down);
    QCOMPARE(m_list->fileName(), "Alpha.SMC");
    QTest::keyClick(m_list.get(), Qt::Key_End);
    QCOMPARE(m_list->fileName(), "zeta.smc");
    QTest::keyClick(m_list.get(), Qt::Key_Home);
    QCOMPARE(m_list->fileName(), "Alpha.SMC");
    // All six rows fit into the view, so one page down from the first row ends on the last.
    QTest::keyClick(m_list.get(), Qt::Key_PageDown);
    QCOMPARE(m_list->fileName(), "zeta.smc");
    // Typed letters search by prefix: "re" fits only `readme`.
    QTest::keyClicks(m_list.get(), "re");
    QCOMPARE(m_list->fileName(), "readme");
    // Matches Alpha.SMC, beta.sfc and zeta.smc but not `readme`, the row selected before.
    m_list->showFiles(m_root, "*.s?c");
    QCOMPARE(m_list->fileName(), ""); // a new filter selects nothing
}

void TestFileList::doubleClickOnAFileIsReported()
{
    QSignalSpy doubleClicked(m_list.get(), &FileList::fileDoubleClicked);
    QVERIFY(dk::test::clickRow(m_list.get(), "beta.sfc"));
    QCOMPARE(doubleClicked.count(), 0);
    // Row 2 is GAME.FIG, after Alpha.SMC and beta.sfc.
    dk::test::doubleClickRow(m_list.get(), 2);
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(m_list->fileName(), "GAME.FIG");
    // Below the last row is no file.
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, QPoint(5, 290));
    // At y 290 of a list 300 high the point is inside the widget but under the rows, so the count
    // must stay at 1.
    QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, QPoint(5, 290));
    QCOMPARE(doubleClicked.count(), 1);
}

void TestFileList::removedDirectoryLeavesTheListUsable()
{
    m_list->showFiles(at("roms/snes"), "*.*");
    QVERIFY(m_tree->remove("roms/snes"));
    // Changes the pattern while the directory shown is already gone. The list must stay empty and
    // still be able to move on to the parent, where "*.fig" leaves one of three files.
    m_list->showFiles(at("roms/snes"), "*.fig");
    QCOMPARE(rowsOf(*m_list), QStringList());
    m_list->showFiles(at("roms"), "*.fig");
    QCOMPARE(rowsOf(*m_list), QStringList({"c.fig"}));
}

QTEST_MAIN(TestFileList)
#include "tst_file_list.moc"
