#include "browser/directory_list.h"
#include "browser/directory_list_model.h"
#include "browser/drive_list.h"
#include "browser/file_browser.h"
#include "browser/file_list.h"
#include "browser/folder_icons.h"
#include "browser/row_delegates.h"
#include "controls/entry_box.h"
#include "tests/support/recording_host.h"
#include "tree.h"

#include <QStandardItemModel>
#include <QtTest>

using dk::DirectoryList;
using dk::test::rowsOf;

// `Dir1` on a temp directory tree, through the real control: it shows the directory it is
// given and reports the entries the user opens. Where that leads is the browser's
// decision (test_browser_state).
class TestDirectoryList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheChainThenTheSubdirectories();
    void drawsEachRowIndentedByItsDepth();
    void reportsTheEntryOpened_data();
    void reportsTheEntryOpened();
    void singleClickOnlySelects();
    void removedDirectoryLeavesTheListUsable();
    void openingAVanishedFolderShowsTheNearestParentLeft();
    void shallowTreeIsDrawnAsEveryRowAtItsDepth();
    void deepFolderKeepsItsNameAndSubfoldersInView_data();
    void deepFolderKeepsItsNameAndSubfoldersInView();

private:
    // Gives the first row with this label, or -1 when there is none. The chain precedes the
    // subdirectories, so a temp path component of the same name would be found first.
    int rowOf(const QString& label) const
    {
        return static_cast<int>(rowsOf(*m_list).indexOf(label));
    }

    std::unique_ptr<dk::test::Tree> m_tree;
    dk::test::RecordingHost m_host;
    std::unique_ptr<DirectoryList> m_list;
    // Filled by the lambda connected in `init()`, one element for each `opened` signal, so
    // comparing the whole vector also checks how often the signal came.
    std::vector<std::string> m_opened;
};

// Runs before each data row too. A failed QVERIFY here returns early, and Qt Test then skips the
// test function, which would otherwise use a null `m_list`.
void TestDirectoryList::init()
{
    m_tree = std::make_unique<dk::test::Tree>();
    QVERIFY2(m_tree->isValid(), qPrintable(m_tree->errorString()));
    // Parents stand before their children. The mixed case of Alpha, beta and zeta tests the sort
    // order, while `.hidden`, `deep` and the file below must not turn up among the rows for a/b.
    for (const char* directory :
         {"a", "a/b", "a/b/zeta", "a/b/Alpha", "a/b/beta", "a/b/.hidden", "a/b/beta/deep", "other"})
        QVERIFY(m_tree->makeDirectory(directory));
    QVERIFY(m_tree->makeFile("a/b/file.smc"));
    m_host.reset();
    m_list = std::make_unique<DirectoryList>(m_host);
    m_list->resize(400, 600);
    m_opened.clear();
    // Connected before the first `showDirectory()`, so a report sent by merely showing a directory
    // would be recorded and fail the tests that expect an exact list.
    connect(m_list.get(), &DirectoryList::opened, this,
            [this](const std::string& directory) { m_opened.push_back(directory); });
    m_list->showDirectory(m_tree->at("a/b"));
}

void TestDirectoryList::cleanup()
{
    m_list.reset();
    m_tree.reset();
}

void TestDirectoryList::showsTheChainThenTheSubdirectories()
{
    QCOMPARE(m_list->path(), m_tree->at("a/b"));
    // The leading slash would give an empty first part, hence SkipEmptyParts; the root gets its
    // own "/" row below. For a tree at /tmp/x the chain is tmp, x, a, b, so "/" is row 0, b is row
    // 4 and Alpha, beta, zeta are rows 5 to 7.
    const QStringList chain = m_tree->path().split('/', Qt::SkipEmptyParts) << "a"
                                                                            << "b";
    const QStringList expected = QStringList("/") + chain + QStringList({"Alpha", "beta", "zeta"});
    QCOMPARE(rowsOf(*m_list), expected);

    const QImage open = dk::drawFolder(true).toImage();
    const QImage closed = dk::drawFolder(false).toImage();
    // Without this the icon comparison in the loop could not tell a chain row from a subdirectory.
    QVERIFY(open != closed);
    for (int row = 0; row < expected.size(); ++row) {
        const QModelIndex index = m_list->model()->index(row, 0);
        const bool inChain = row <= chain.size();
        QCOMPARE(index.data(Qt::DecorationRole).value<QPixmap>().toImage(),
                 inChain ? open : closed);
        // Chain rows are indented by their row number and the subdirectories all by one step more
        // than the current directory: with a chain of 4, rows 0 to 4 have 0 to 4 and rows 5 to 7
        // all have 5. This needs a temp path short enough for 5 to stay within `kMostSteps`, the
        // limit checked for deep folders.
        QCOMPARE(index.data(dk::IndentedRowDelegate::kIndentRole).toInt(),
                 inChain ? row : int(chain.size()) + 1);
    }
    // The current directory is the one marked.
    QCOMPARE(m_list->currentIndex().row(), chain.size());
}

// Where each row's folder starts, found in the picture the list paints: the outline colour
// of the folders.
void TestDirectoryList::drawsEachRowIndentedByItsDepth()
{
    m_list->selectionModel()->clearSelection(); // a selected folder is tinted
    const QImage picture = m_list->viewport()->grab().toImage();
    // Samples the outline colour at the left edge of the closed folder. The open folders of the
    // chain are searched for the same colour, so both pictures must share it.
    const QColor outline = dk::drawFolder(false).toImage().pixelColor(0, 6);
    QVector<int> starts;
    for (int row = 0; row < m_list->model()->rowCount(); ++row) {
        const QRect rect = m_list->visualRect(m_list->model()->index(row, 0));
        int start = -1;
        // Goes column by column from the left, so the first hit is the folder's leftmost outline
        // pixel in that row; both loops stop once `start` is set.
        for (int x = rect.left(); x <= rect.right() && start < 0; ++x)
            for (int y = rect.top(); y <= rect.bottom() && start < 0; ++y)
                if (picture.pixelColor(x, y) == outline)
                    start = x;
        QVERIFY2(start >= 0, qPrintable(QStringLiteral("no folder on row %1").arg(row)));
        starts << start;
    }
    const int subdirectories = 3;
    for (int row = 1; row < starts.size(); ++row) {
        // With 8 rows the cap is 8 - 3 = 5: rows 1 to 4 lie at their own number and rows 5, 6 and
        // 7 all at 5. Measuring from row 0 cancels whatever margin the view puts before the
        // folders.
        const int level = qMin(row, int(starts.size()) - subdirectories);
        QCOMPARE(starts[row] - starts[0], level * dk::IndentedRowDelegate::kStep);
    }
}

void TestDirectoryList::reportsTheEntryOpened_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("opened"); // relative to the tree

    QTest::newRow("subdirectory by double click") << "beta" << false << "a/b/beta";
    QTest::newRow("subdirectory by Enter") << "zeta" << true << "a/b/zeta";
    QTest::newRow("parent by double click") << "a" << false << "a";
    QTest::newRow("parent by Enter") << "a" << true << "a";
}

// Opens one row by mouse or keyboard and expects exactly one report with the full path, while the
// list stays where it was. It then plays the browser's part and shows the reported directory.
void TestDirectoryList::reportsTheEntryOpened()
{
    QFETCH(QString, label);
    QFETCH(bool, byEnter);
    QFETCH(QString, opened);

    const int row = rowOf(label);
    QVERIFY(row >= 0);
    if (byEnter) {
        m_list->setCurrentIndex(m_list->model()->index(row, 0));
        QTest::keyClick(m_list.get(), Qt::Key_Return);
    } else {
        dk::test::doubleClickRow(m_list.get(), row);
    }
    QCOMPARE(m_opened, std::vector<std::string>({m_tree->at(opened.toStdString())}));
    // The list shows what it is given, not what it reported.
    QCOMPARE(m_list->path(), m_tree->at("a/b"));
    // `front()` relies on the comparison above, which has already returned from the test if the
    // vector is empty.
    m_list->showDirectory(m_opened.front());
    // The last path component is the label of the row that should now be current: "a/b/beta" gives
    // beta, and "a" gives a.
    QCOMPARE(m_list->currentIndex().data().toString(), opened.section('/', -1));
}

void TestDirectoryList::singleClickOnlySelects()
{
    // Item views take mouse events on their viewport, and `visualRect()` is in viewport
    // coordinates, so the click must go there and not to the list itself.
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {},
                      m_list->visualRect(m_list->model()->index(rowOf("beta"), 0)).center());
    QCOMPARE(m_list->currentIndex().data().toString(), "beta");
    QCOMPARE(m_list->path(), m_tree->at("a/b"));
    QCOMPARE(m_opened, std::vector<std::string>());
}

// Covers a directory that goes while it is shown. The stale row can still be opened and is
// reported as usual; only the next `showDirectory()` call drops it.
void TestDirectoryList::removedDirectoryLeavesTheListUsable()
{
    m_list->showDirectory(m_tree->at("a/b/beta"));
    QVERIFY(m_tree->remove("a/b/beta"));
    dk::test::doubleClickRow(m_list.get(), rowOf("deep")); // gone with its parent
    QCOMPARE(m_opened, std::vector<std::string>({m_tree->at("a/b/beta/deep")}));
    QCOMPARE(m_list->path(), m_tree->at("a/b/beta"));
    m_list->showDirectory(m_tree->at("a/b/beta")); // no longer readable: no subdirectories
    QVERIFY(!rowsOf(*m_list).contains("deep"));
    QCOMPARE(m_list->path(), m_tree->at("a/b/beta"));
    m_list->showDirectory(m_tree->at("a/b"));
    QVERIFY(!rowsOf(*m_list).contains("beta"));
    QVERIFY(rowsOf(*m_list).contains("zeta"));
}

// With the browser's other lists behind it, as in the window: a folder deleted or renamed
// since it was listed goes from the list as soon as the user tries to open it.
void TestDirectoryList::openingAVanishedFolderShowsTheNearestParentLeft()
{
    dk::DriveList drives;
    dk::FileList files(m_host);
    dk::EntryBox filter;
    dk::FileBrowser browser(m_host, drives, *m_list, files, filter);
    connect(m_list.get(), &DirectoryList::opened, this,
            [&browser](const std::string& directory) { browser.onDir1Opened(directory); });
    // Starts through the browser, not through `showDirectory()`, so that the file list is brought
    // to the same directory as well.
    browser.onDir1Opened(m_tree->at("a/b"));
    QCOMPARE(files.path(), m_tree->at("a/b"));

    QVERIFY(m_tree->remove("a/b/beta"));
    dk::test::doubleClickRow(m_list.get(), rowOf("beta"));
    QCOMPARE(m_list->path(), m_tree->at("a/b"));
    // Cuts off the chain up to and including b, leaving the subdirectories: beta has gone although
    // the path shown is the same as before, so the directory was read again.
    QCOMPARE(rowsOf(*m_list).mid(rowOf("b") + 1), QStringList({"Alpha", "zeta"}));
    QCOMPARE(m_list->currentIndex().data().toString(), "b");

    // Makes sure that zeta is still on disk, so that the rename alone is what makes it vanish.
    QVERIFY(std::filesystem::exists(m_tree->at("a/b/zeta")));
    // Takes a, a/b and a/b/zeta away in one step. The nearest parent left is then the tree's root,
    // three levels above the row opened next.
    std::filesystem::rename(m_tree->at("a"), m_tree->at("renamed"));
    m_list->setCurrentIndex(m_list->model()->index(rowOf("zeta"), 0));
    QTest::keyClick(m_list.get(), Qt::Key_Return);
    QCOMPARE(m_list->path(), m_tree->root());
    QCOMPARE(files.path(), m_tree->root());
    QCOMPARE(m_list->currentIndex().data().toString(), m_tree->path().section('/', -1));
    QVERIFY(rowsOf(*m_list).contains("renamed"));
    QVERIFY(!rowsOf(*m_list).contains("a"));
}

// The list at its size in the window, on a tree a few levels deep, drawn pixel for pixel as
// a plain list view draws the same rows each at its whole depth: the look before the
// indentation had a limit.
void TestDirectoryList::shallowTreeIsDrawnAsEveryRowAtItsDepth()
{
    m_list->resize(169, 107);
    m_list->showDirectory(m_tree->at("a/b/beta"));
    // Guards the comparison: with no more rows than `kMostSteps` no indentation reaches the limit,
    // and the plain rows built below are a fair model.
    QVERIFY(m_list->model()->rowCount() <= dk::DirectoryListModel::kMostSteps);

    QStandardItemModel rows;
    for (int row = 0; row < m_list->model()->rowCount(); ++row) {
        const QModelIndex shown = m_list->model()->index(row, 0);
        auto* item = new QStandardItem(shown.data().toString());
        item->setData(shown.data(Qt::DecorationRole), Qt::DecorationRole);
        // `deep` is the only subdirectory and so the last row, one step beyond beta. The minimum
        // therefore equals the row number here; it states the rule that no subdirectory goes
        // deeper than the first one.
        item->setData(std::min(row, rowOf("deep")), dk::IndentedRowDelegate::kIndentRole);
        item->setFlags(shown.flags());
        rows.appendRow(item);
    }
    QListView plain;
    plain.setModel(&rows);
    plain.setItemDelegate(new dk::IndentedRowDelegate(&plain));
    plain.setUniformItemSizes(true);
    plain.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain.resize(m_list->size());
    // The current row is painted differently and decides how far the list is scrolled. Both must
    // match before the two widgets can be compared pixel for pixel, frames included.
    plain.setCurrentIndex(rows.index(m_list->currentIndex().row(), 0));
    plain.scrollTo(plain.currentIndex());
    QCOMPARE(m_list->grab().toImage(), plain.grab().toImage());
}

void TestDirectoryList::deepFolderKeepsItsNameAndSubfoldersInView_data()
{
    QTest::addColumn<int>("depth"); // below the tree's top
    QTest::newRow("12 levels") << 12;
    QTest::newRow("30 levels") << 30;
    QTest::newRow("200 levels") << 200;
}

// At its size in the window: the current folder's row and its subfolders' rows are drawn
// with their whole names inside the list, the current one in view.
void TestDirectoryList::deepFolderKeepsItsNameAndSubfoldersInView()
{
    QFETCH(int, depth);
    std::string relative = "d";
    QVERIFY(m_tree->makeDirectory(relative));
    // `relative` already holds level 1, so a depth of 12 adds "/d" 11 times. Each level is made
    // before the next one needs it as a parent.
    for (int level = 1; level < depth; ++level) {
        relative += "/d";
        QVERIFY(m_tree->makeDirectory(relative));
    }
    for (const char* child : {"/kid", "/kit"})
        QVERIFY(m_tree->makeDirectory(relative + child));
    m_list->resize(169, 107);
    m_list->showDirectory(m_tree->at(relative));

    const int current = m_list->currentIndex().row();
    const int folderWidth = dk::drawFolder(false).width();
    // Visits the current folder and then kid and kit, three rows in all. The chain above may be
    // scrolled out of view.
    for (int row = current; row < m_list->model()->rowCount(); ++row) {
        const QModelIndex index = m_list->model()->index(row, 0);
        QVERIFY(m_list->viewport()->rect().contains(m_list->visualRect(index)));
        const int steps = index.data(dk::IndentedRowDelegate::kIndentRole).toInt();
        QVERIFY(steps <= dk::DirectoryListModel::kMostSteps);
        // Works out where the name ends from the indentation, the folder's width, the gap and the
        // text's advance. A name that the view had to shorten would reach or pass the viewport's
        // right edge.
        const int textRight = m_list->visualRect(index).left() +
                              steps * dk::IndentedRowDelegate::kStep + folderWidth + 4 +
                              m_list->fontMetrics().horizontalAdvance(index.data().toString());
        QVERIFY2(textRight < m_list->viewport()->width(), qPrintable(index.data().toString()));
    }
    // The rows of the chain still step to the right, none out of order.
    const auto stepsOf = [this](int row) {
        return m_list->model()->index(row, 0).data(dk::IndentedRowDelegate::kIndentRole).toInt();
    };
    for (int row = 1; row <= current; ++row)
        QVERIFY(stepsOf(row) >= stepsOf(row - 1));
    // Equal steps are allowed higher up the chain, where a deep path has more rows than steps, but
    // the current folder must still stand one step right of its parent.
    QCOMPARE(stepsOf(current), stepsOf(current - 1) + 1);
}

QTEST_MAIN(TestDirectoryList)
#include "tst_directory_list.moc"
