#include "browser/directory_list.h"
#include "browser/file_list.h"
#include "tests/support/recording_host.h"
#include "tree.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <algorithm>

using dk::DirectoryList;
using dk::FileList;
using dk::test::rowsOf;

// Qt's own checker of the item model contract, fatal on the first breach, watching both
// lists' models through the changes the browser makes to them: the first listing, a
// narrower and a wider pattern, another directory, an empty one and one that has gone.
// The file list's model answers index() without QAbstractListModel's checks, for speed.
class TestItemModels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileListModelKeepsTheContract();
    void directoryListModelKeepsTheContract();

private:
    std::string at(const std::string& relative) const
    {
        return relative.empty() ? m_tree->root() : m_tree->at(relative);
    }

    std::unique_ptr<dk::test::Tree> m_tree;
    dk::test::RecordingHost m_host;
};

void TestItemModels::init()
{
    m_tree = std::make_unique<dk::test::Tree>();
    QVERIFY2(m_tree->isValid(), qPrintable(m_tree->errorString()));
    for (const char* name : {"zeta.smc", "Alpha.SMC", "beta.sfc", "GAME.FIG", "readme"})
        QVERIFY(m_tree->makeFile(name));
    for (const char* directory : {"roms", "roms/snes", "roms/gb", "empty", "gone"})
        QVERIFY(m_tree->makeDirectory(directory));
    for (const char* name : {"b.smc", "a.smc", "c.fig"})
        QVERIFY(m_tree->makeFile(std::string("roms/") + name));
    m_host.reset();
}

void TestItemModels::cleanup()
{
    m_tree.reset();
}

void TestItemModels::fileListModelKeepsTheContract()
{
    FileList list(m_host);
    list.resize(200, 300);
    QAbstractItemModelTester tester(list.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    struct Step
    {
        std::string directory;
        const char* pattern;
        int rows;
    };
    const Step steps[] = {
        {at(""), "*.*", 5},       // the first listing
        {at(""), "*.smc", 2},     // narrowing
        {at(""), "*.s*", 3},      // widening
        {at(""), "*.nothing", 0}, // to no row
        {at(""), "*.*", 5},       // and back to every row
        {at("roms"), "*.*", 3},   // another directory
        {at("roms"), "[", 0},     // a pattern that lets nothing through
        {at("empty"), "*.*", 0},  // an empty directory
        {at("roms"), "*.smc", 2}, // from nothing to rows
        {at("gone"), "*.*", 0},   // a directory removed before it is read
    };
    for (const Step& step : steps) {
        if (step.directory == at("gone"))
            QVERIFY(m_tree->remove("gone"));
        // A selected row, as the user leaves one, must not trouble the change.
        if (list.model()->rowCount() > 0)
            list.setCurrentIndex(list.model()->index(list.model()->rowCount() - 1, 0));
        list.showFiles(step.directory, step.pattern);
        QCOMPARE(list.model()->rowCount(), step.rows);
        QCOMPARE(rowsOf(list).size(), step.rows);
        QTest::qWait(0); // the view lays the rows out and paints them
    }
}

void TestItemModels::directoryListModelKeepsTheContract()
{
    DirectoryList list(m_host);
    list.resize(400, 600);
    QAbstractItemModelTester tester(list.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    struct Step
    {
        const char* directory;
        int subdirectories;
    };
    const Step steps[] = {
        {"", 3},        // the first listing
        {"roms", 2},    // one step in
        {"roms/gb", 0}, // to a directory without subdirectories
        {"", 3},        // back out
        {"gone", 0},    // a directory removed before it is read
    };
    for (const Step& step : steps) {
        if (std::string(step.directory) == "gone")
            QVERIFY(m_tree->remove("gone"));
        if (list.model()->rowCount() > 0)
            list.setCurrentIndex(list.model()->index(list.model()->rowCount() - 1, 0));
        const std::string directory = at(step.directory);
        list.showDirectory(directory);
        // The chain from the root down (one row a separator), then the subdirectories.
        const int chain = static_cast<int>(std::count(directory.begin(), directory.end(), '/'));
        QCOMPARE(list.model()->rowCount(), chain + 1 + step.subdirectories);
        QTest::qWait(0);
    }
}

QTEST_MAIN(TestItemModels)
#include "tst_item_models.moc"
