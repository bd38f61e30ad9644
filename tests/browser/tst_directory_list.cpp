#include "directory_list.h"
#include "folder_icons.h"
#include "recording_host.h"
#include "row_delegates.h"
#include "tree.h"
#include "volumes_host.h"

#include <QSignalSpy>
#include <QtTest>

using dk::DirectoryList;
using dk::test::rowsOf;
using dk::test::VolumesHost;

// `Dir1` on a temp directory tree, through the real control.
class TestDirectoryList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheChainThenTheSubdirectories();
    void drawsEachRowIndentedByItsDepth();
    void opensAnEntry_data();
    void opensAnEntry();
    void singleClickOnlySelects();
    void pathChangesOnlyForAnotherExistingDirectory_data();
    void pathChangesOnlyForAnotherExistingDirectory();
    void driveShowsItsDirectoryLastShown();
    void removedDirectoryLeavesTheListUsable();

private:
    int rowOf(const QString& label) const { return rowsOf(*m_list).indexOf(label); }

    std::unique_ptr<dk::test::Tree> m_tree;
    QString m_oldDir;
    VolumesHost m_host;
    std::unique_ptr<DirectoryList> m_list;
};

void TestDirectoryList::init()
{
    m_tree = std::make_unique<dk::test::Tree>();
    QVERIFY2(m_tree->isValid(), qPrintable(m_tree->errorString()));
    for (const char* directory :
         {"a", "a/b", "a/b/zeta", "a/b/Alpha", "a/b/beta", "a/b/.hidden", "a/b/beta/deep", "other"})
        QVERIFY(m_tree->makeDirectory(directory));
    QVERIFY(m_tree->makeFile("a/b/file.smc"));
    m_host.reset();
    m_host.volumes = {"/", m_tree->at("a"), m_tree->at("other")};
    m_oldDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QString::fromStdString(m_tree->at("a/b"))));
    m_list = std::make_unique<DirectoryList>(m_host);
    m_list->resize(400, 600);
}

void TestDirectoryList::cleanup()
{
    m_list.reset();
    QVERIFY(QDir::setCurrent(m_oldDir));
    m_tree.reset();
}

void TestDirectoryList::showsTheChainThenTheSubdirectories()
{
    QCOMPARE(m_list->path(), m_tree->at("a/b"));
    const QStringList chain = m_tree->path().split('/', Qt::SkipEmptyParts) << "a"
                                                                            << "b";
    const QStringList expected = QStringList("/") + chain + QStringList({"Alpha", "beta", "zeta"});
    QCOMPARE(rowsOf(*m_list), expected);

    const QImage open = dk::drawFolder(true).toImage();
    const QImage closed = dk::drawFolder(false).toImage();
    QVERIFY(open != closed);
    for (int row = 0; row < expected.size(); ++row) {
        const QModelIndex index = m_list->model()->index(row, 0);
        const bool inChain = row <= chain.size();
        QCOMPARE(index.data(Qt::DecorationRole).value<QPixmap>().toImage(),
                 inChain ? open : closed);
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
    const QColor outline = dk::drawFolder(false).toImage().pixelColor(0, 6);
    QVector<int> starts;
    for (int row = 0; row < m_list->model()->rowCount(); ++row) {
        const QRect rect = m_list->visualRect(m_list->model()->index(row, 0));
        int start = -1;
        for (int x = rect.left(); x <= rect.right() && start < 0; ++x)
            for (int y = rect.top(); y <= rect.bottom() && start < 0; ++y)
                if (picture.pixelColor(x, y) == outline)
                    start = x;
        QVERIFY2(start >= 0, qPrintable(QStringLiteral("no folder on row %1").arg(row)));
        starts << start;
    }
    const int subdirectories = 3;
    for (int row = 1; row < starts.size(); ++row) {
        const int level = qMin(row, int(starts.size()) - subdirectories);
        QCOMPARE(starts[row] - starts[0], level * dk::IndentedRowDelegate::kStep);
    }
}

void TestDirectoryList::opensAnEntry_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("opened"); // relative to the tree

    QTest::newRow("subdirectory by double click") << "beta" << false << "a/b/beta";
    QTest::newRow("subdirectory by Enter") << "zeta" << true << "a/b/zeta";
    QTest::newRow("parent by double click") << "a" << false << "a";
    QTest::newRow("parent by Enter") << "a" << true << "a";
}

void TestDirectoryList::opensAnEntry()
{
    QFETCH(QString, label);
    QFETCH(bool, byEnter);
    QFETCH(QString, opened);

    QSignalSpy changed(m_list.get(), &DirectoryList::changed);
    const int row = rowOf(label);
    QVERIFY(row >= 0);
    if (byEnter) {
        m_list->setCurrentIndex(m_list->model()->index(row, 0));
        QTest::keyClick(m_list.get(), Qt::Key_Return);
    } else {
        dk::test::doubleClickRow(m_list.get(), row);
    }
    QCOMPARE(m_list->path(), m_tree->at(opened.toStdString()));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_list->currentIndex().data().toString(), opened.section('/', -1));
}

void TestDirectoryList::singleClickOnlySelects()
{
    QSignalSpy changed(m_list.get(), &DirectoryList::changed);
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {},
                      m_list->visualRect(m_list->model()->index(rowOf("beta"), 0)).center());
    QCOMPARE(m_list->currentIndex().data().toString(), "beta");
    QCOMPARE(m_list->path(), m_tree->at("a/b"));
    QCOMPARE(changed.count(), 0);
}

void TestDirectoryList::pathChangesOnlyForAnotherExistingDirectory_data()
{
    QTest::addColumn<QString>("path"); // %1: the tree
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("changes");

    QTest::newRow("another directory") << "%1/other"
                                       << "%1/other" << 1;
    QTest::newRow("with dots and doubled separators") << "%1/a//b/./beta/../zeta/"
                                                      << "%1/a/b/zeta" << 1;
    QTest::newRow("the path shown") << "%1/a/b"
                                    << "%1/a/b" << 0;
    QTest::newRow("missing") << "%1/nowhere"
                             << "%1/a/b" << 0;
    QTest::newRow("a file") << "%1/a/b/file.smc"
                            << "%1/a/b" << 0;
    QTest::newRow("relative") << "beta"
                              << "%1/a/b" << 0;
    QTest::newRow("empty") << ""
                           << "%1/a/b" << 0;
}

void TestDirectoryList::pathChangesOnlyForAnotherExistingDirectory()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QFETCH(int, changes);

    QSignalSpy changed(m_list.get(), &DirectoryList::changed);
    m_list->setPath(dk::test::expand(path, m_tree->path()).toStdString());
    QCOMPARE(QString::fromStdString(m_list->path()), dk::test::expand(shown, m_tree->path()));
    QCOMPARE(changed.count(), changes);
}

void TestDirectoryList::driveShowsItsDirectoryLastShown()
{
    const std::string volumeA = m_tree->at("a");
    const std::string volumeB = m_tree->at("other");
    m_list->setDrive(volumeB); // never shown there: its root
    QCOMPARE(m_list->path(), volumeB);
    m_list->setDrive(volumeA);
    QCOMPARE(m_list->path(), m_tree->at("a/b"));
    m_list->setPath(m_tree->at("a/b/beta/deep"));
    m_list->setDrive(volumeB);
    m_list->setDrive(volumeA);
    QCOMPARE(m_list->path(), m_tree->at("a/b/beta/deep"));
    // Removed since: the nearest directory above it that is still there.
    m_list->setDrive(volumeB);
    QVERIFY(m_tree->remove("a/b/beta"));
    m_list->setDrive(volumeA);
    QCOMPARE(m_list->path(), m_tree->at("a/b"));
}

void TestDirectoryList::removedDirectoryLeavesTheListUsable()
{
    m_list->setPath(m_tree->at("a/b/beta"));
    QVERIFY(m_tree->remove("a/b/beta"));
    QSignalSpy changed(m_list.get(), &DirectoryList::changed);
    dk::test::doubleClickRow(m_list.get(), rowOf("deep")); // gone with its parent
    QCOMPARE(m_list->path(), m_tree->at("a/b/beta"));
    QCOMPARE(changed.count(), 0);
    dk::test::doubleClickRow(m_list.get(), rowOf("b"));
    QCOMPARE(m_list->path(), m_tree->at("a/b"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(!rowsOf(*m_list).contains("beta"));
}

QTEST_MAIN(TestDirectoryList)
#include "tst_directory_list.moc"
