#include "app/main_window.h"
#include "config/save_state_setting.h"
#include "tests/support/deadline.h"
#include "tests/support/recording_host.h"
#include "tests/support/window_test.h"

#include "browser/directory_list.h"
#include "browser/drive_list.h"
#include "browser/file_list.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using dk::test::RecordingHost;
using dk::test::WorkingDirectory;

// The configuration read in a temp working directory, and the Save Dir hotspot.
class TestSaveState : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void configurationRead_data();
    void configurationRead();
    void fileBesideTheProgramOnlyIsNotFound();
    void failingReadKeepsSaveStateDirAndWarnsOnce();
    void saveDirMovesTheListsButNotTheDrive();
    void relativeSaveDirIsTakenFromTheWorkingDirectory();
    void saveDirThatCannotBeShownMovesNothing_data();
    void saveDirThatCannotBeShownMovesNothing();

private:
    // Writes `dunekite.ini` into the temp working directory. A QVERIFY that fails in here marks
    // the test as failed but returns only from this helper, so the caller carries on.
    void writeIni(const QByteArray& content);

    RecordingHost m_host;
};

void TestSaveState::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    m_host.reset();
}

void TestSaveState::cleanup()
{
    m_dir.reset();
}

void TestSaveState::writeIni(const QByteArray& content)
{
    QVERIFY(m_dir->write("dunekite.ini", content));
}

void TestSaveState::configurationRead_data()
{
    // "<missing>", "<directory>", "<fifo>" and "<link to /dev/zero>" stand for
    // no file of that content
    QTest::addColumn<QByteArray>("content");
    // What the reader must leave in a string that starts empty. The `warning` column tells an
    // empty result that is fine, from an empty file, from one that comes of a failed read.
    QTest::addColumn<QString>("saveStateDir");
    QTest::addColumn<bool>("warning");
    QTest::newRow("missing") << QByteArray("<missing>") << "" << true;
    QTest::newRow("a directory of that name") << QByteArray("<directory>") << "" << true;
    // Neither may hold start-up: a FIFO without a writer, a device that never ends.
    QTest::newRow("a FIFO of that name") << QByteArray("<fifo>") << "" << true;
    // A link to a device is not a directory or a FIFO, and its data has no end, so reading until
    // the end of the file would never finish.
    QTest::newRow("a link to /dev/zero") << QByteArray("<link to /dev/zero>") << "" << true;
    QTest::newRow("empty") << QByteArray() << "" << false;
    // The carriage return of a Windows line ending is not part of the path.
    QTest::newRow("one line") << QByteArray("C:\\ZSNES\r\n") << "C:\\ZSNES" << false;
    // Commas and line ends both separate fields, and the last field wins: "[Paths]", then "/old",
    // then "/new" stays. The empty line after it does not clear the value.
    QTest::newRow("several lines and fields")
        << QByteArray("[Paths]\n/old,/new\n\n") << "/new" << false;
    // Blanks before the opening quote are dropped, and the comma inside the quotes does not split
    // the field.
    QTest::newRow("quoted with comma")
        << QByteArray("  \"/my saves, old\"\n") << "/my saves, old" << false;
    // Also the case of a last line without a line end.
    QTest::newRow("trailing separator kept") << QByteArray("/saves/") << "/saves/" << false;
}

void TestSaveState::configurationRead()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, saveStateDir);
    QFETCH(bool, warning);
    // The marker strings create the special kinds of entry under the relative name, in the working
    // directory. Any other content, the empty one included, is written as an ordinary file, and
    // "<missing>" creates nothing.
    if (content == "<directory>")
        QVERIFY(QDir().mkdir(QStringLiteral("dunekite.ini")));
    else if (content == "<fifo>")
        QCOMPARE(::mkfifo("dunekite.ini", 0644), 0);
    else if (content == "<link to /dev/zero>")
        QCOMPARE(::symlink("/dev/zero", "dunekite.ini"), 0);
    else if (content != "<missing>")
        writeIni(content);

    std::string SaveStateDir;
    {
        // The inner block ends the limit together with the read. Opening a FIFO that has no writer
        // would normally block for good, and this keeps such a read from holding up the test run.
        const dk::test::Deadline limit(5, "the configuration read");
        dk::readConfiguration(m_host, SaveStateDir);
    }
    QCOMPARE(QString::fromStdString(SaveStateDir), saveStateDir);
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(warning ? 1 : 0));
    if (warning) {
        // Element 0 exists here, since the size comparison above returns from the test when no box
        // was recorded.
        QCOMPARE(m_host.messageBoxes[0].text, std::string(dk::kMissingConfigurationWarning));
        QCOMPARE(m_host.messageBoxes[0].style, 0);
        QCOMPARE(m_host.messageBoxes[0].title, std::string());
    }
}

// The ini file lies in a temp directory under the program's own directory, while the working
// directory has none. The read must then warn once and give no path, so the program's location is
// not searched.
void TestSaveState::fileBesideTheProgramOnlyIsNotFound()
{
    QTemporaryDir programDir(QCoreApplication::applicationDirPath() + "/ini-XXXXXX");
    QVERIFY(programDir.isValid());
    QFile beside(programDir.filePath(QStringLiteral("dunekite.ini")));
    QVERIFY(beside.open(QIODevice::WriteOnly));
    beside.write("/saves\n");
    // Closed so that the content is on disk, not in QFile's buffer, when the read starts.
    beside.close();

    std::string SaveStateDir;
    dk::readConfiguration(m_host, SaveStateDir);
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(1));
    QCOMPARE(SaveStateDir, std::string());
}

// A file that cannot be read gives no field, and the warning comes once the read is over.
void TestSaveState::failingReadKeepsSaveStateDirAndWarnsOnce()
{
    writeIni("/first\n/second\n/third\n");
    m_host.failReadFile = true;
    // Starts with a value of its own, so that a string left alone can be told from one set to
    // empty.
    std::string SaveStateDir = "before";
    dk::readConfiguration(m_host, SaveStateDir);
    QCOMPARE(SaveStateDir, std::string("before"));
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(1));
    // The full call list fixes the order as well as the number: one attempt to read, no retry,
    // then one warning.
    QCOMPARE(m_host.calls, (std::vector<std::string>{"readFile dunekite.ini",
                                                     std::string("messageBox ") +
                                                         dk::kMissingConfigurationWarning}));
}

void TestSaveState::saveDirMovesTheListsButNotTheDrive()
{
    // `sub` makes sure that only files are counted below: GAME.zst is the one row the file list
    // may show.
    QVERIFY(QDir().mkpath(QStringLiteral("saves/sub")));
    QVERIFY(m_dir->write("saves/GAME.zst"));
    const std::string saves = m_dir->filePath(QStringLiteral("saves")).toStdString();
    writeIni(QByteArray::fromStdString(saves + "\n"));

    dk::MainWindow window(m_host);
    window.load();
    auto* dir = window.findChild<dk::DirectoryList*>("Dir1");
    auto* files = window.findChild<dk::FileList*>("file1");
    auto* drive = window.findChild<dk::DriveList*>("Drive1");
    // Taken after `load()` and before the click, so the later comparison covers the effect of the
    // click alone.
    const std::string driveBefore = drive->drive();

    QTest::mouseClick(window.findChild<QWidget*>("save"), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(dir->path(), saves);
    QCOMPARE(files->path(), saves);
    QCOMPARE(drive->drive(), driveBefore);
    QCOMPARE(files->model()->rowCount(), 1);
    QCOMPARE(dir->currentIndex().data().toString(), QStringLiteral("saves"));

    // A second click with the directory already shown must leave it in place.
    QTest::mouseClick(window.findChild<QWidget*>("save"), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(dir->path(), saves);
}

// As Sprite View's palette takes it: "-p saves/GAME.zst" works from the working directory.
void TestSaveState::relativeSaveDirIsTakenFromTheWorkingDirectory()
{
    QVERIFY(QDir().mkpath(QStringLiteral("saves")));
    QVERIFY(m_dir->write("saves/GAME.zst"));
    writeIni("saves\n");
    // The absolute form of the same folder. The setting stays "saves", but the lists must show the
    // full path after the click.
    const std::string saves = m_dir->filePath(QStringLiteral("saves")).toStdString();

    dk::MainWindow window(m_host);
    window.load();
    QCOMPARE(window.saveStateDir(), std::string("saves")); // kept as read
    auto* dir = window.findChild<dk::DirectoryList*>("Dir1");
    auto* files = window.findChild<dk::FileList*>("file1");
    QTest::mouseClick(window.findChild<QWidget*>("save"), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(dir->path(), saves);
    QCOMPARE(files->path(), saves);
    QCOMPARE(files->model()->rowCount(), 1);
}

void TestSaveState::saveDirThatCannotBeShownMovesNothing_data()
{
    // None of these contents names a folder that can be shown: two rows give no path at all, one a
    // relative path and one an absolute path that does not exist.
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no file") << QByteArray("<missing>");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("relative path of no folder") << QByteArray("nosaves\n");
    QTest::newRow("missing directory") << QByteArray("/no/such/dir\n");
}

void TestSaveState::saveDirThatCannotBeShownMovesNothing()
{
    QFETCH(QByteArray, content);
    if (content != "<missing>")
        writeIni(content);
    // A folder that could be shown does exist in the working directory, but no data row names it,
    // so it must not be picked as a fallback.
    QVERIFY(QDir().mkpath(QStringLiteral("saves")));

    dk::MainWindow window(m_host);
    window.load();
    auto* dir = window.findChild<dk::DirectoryList*>("Dir1");
    auto* files = window.findChild<dk::FileList*>("file1");
    const std::string before = dir->path();
    // Counted after `load()`, because a missing ini file brings its own warning while the window
    // starts. The click itself must add no further box.
    const std::size_t boxes = m_host.messageBoxes.size();

    QTest::mouseClick(window.findChild<QWidget*>("save"), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(dir->path(), before);
    QCOMPARE(files->path(), before);
    QCOMPARE(m_host.messageBoxes.size(), boxes);
}

QTEST_MAIN(TestSaveState)
#include "tst_save_state.moc"
