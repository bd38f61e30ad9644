// A path handed to the window from outside its lists: as the program's argument at start,
// or dropped on the window. Real widgets on a real temp directory; the host records.
#include "app/main_window.h"
#include "browser/directory_list.h"
#include "browser/drive_list.h"
#include "browser/file_list.h"
#include "config/configuration_read.h"
#include "controls/hotspot.h"
#include "tests/support/recording_host.h"
#include "tests/support/window_test.h"

#include <QMimeData>
#include <QtTest>

using dk::MainWindow;
using dk::test::RecordingHost;

class TestOpenPath : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileArgumentSelectsItAndAToolGetsIt();
    void directoryArgumentMovesTheListsAndSelectsNothing();
    void hiddenFileArgumentMovesTheListsAndSelectsNothing();
    void missingArgumentShowsOneBoxAndMovesNothing();
    void fileUriArgumentSelectsItsLocalFile();
    void fileUriOfAnotherHostShowsOneBoxAndMovesNothing();
    void iniComesFromTheProgramFolderOnlyWhenNoneIsHere_data();
    void iniComesFromTheProgramFolderOnlyWhenNoneIsHere();
    void droppedFileIsSelected();
    void droppedPathThatCannotBeUsedIsIgnoredWithoutABox();
    void dropsOfAnythingButALocalFileAreRefused_data();
    void dropsOfAnythingButALocalFileAreRefused();

private:
    // Full path of a name in the test's directory, as the bytes the window's own paths are
    // compared with.
    std::string at(const QString& name) const { return m_dir->bytesOf(name); }
    std::string folderOf(const MainWindow& window) const
    {
        return window.findChild<dk::DirectoryList*>("Dir1")->path();
    }
    // Empty when nothing is selected, which several tests rely on.
    std::string selected(const MainWindow& window) const
    {
        return window.findChild<dk::FileList*>("file1")->fileName();
    }
    void drop(MainWindow& window, QMimeData* data, bool* accepted = nullptr);

    RecordingHost m_host;
};

void TestOpenPath::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    QVERIFY(m_dir->write("dunekite.ini", "/saves\n"));
    QVERIFY(m_dir->write("roms/snes/GAME.SMC"));
    QVERIFY(m_dir->write("roms/snes/OTHER.SMC"));
    QVERIFY(m_dir->write("roms/snes/.hidden.smc"));
    m_host.reset();
}

void TestOpenPath::cleanup()
{
    m_dir.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestOpenPath::fileArgumentSelectsItAndAToolGetsIt()
{
    MainWindow window(m_host);
    // Two arguments are given, but only the first takes effect: GAME.SMC ends up selected, not
    // OTHER.SMC.
    window.load({at("roms/snes/GAME.SMC"), at("roms/snes/OTHER.SMC")});
    QVERIFY(m_host.messageBoxes.empty());
    QCOMPARE(folderOf(window), at("roms/snes"));
    QCOMPARE(window.findChild<dk::FileList*>("file1")->path(), at("roms/snes"));
    QCOMPARE(selected(window), std::string("GAME.SMC"));

    window.show();
    // The click shows that the selection is usable: the process gets folder and name joined into
    // one full path, as its only argument.
    QTest::mouseClick(window.findChild<dk::Hotspot*>("bg"), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_host.processes.size(), std::size_t(1));
    QCOMPARE(m_host.processes.front().command.arguments,
             (std::vector<std::string>{at("roms/snes/GAME.SMC")}));
}

void TestOpenPath::directoryArgumentMovesTheListsAndSelectsNothing()
{
    MainWindow window(m_host);
    window.load({"roms/snes"}); // relative: from the working directory
    QVERIFY(m_host.messageBoxes.empty());
    // The relative argument has become a full path by the time the list reports it.
    QCOMPARE(folderOf(window), at("roms/snes"));
    QCOMPARE(selected(window), std::string());
}

void TestOpenPath::hiddenFileArgumentMovesTheListsAndSelectsNothing()
{
    MainWindow window(m_host);
    // The file exists, so there is no box and its folder is opened, yet nothing is selected for
    // it.
    window.load({at("roms/snes/.hidden.smc")});
    QVERIFY(m_host.messageBoxes.empty());
    QCOMPARE(folderOf(window), at("roms/snes"));
    QCOMPARE(selected(window), std::string());
}

void TestOpenPath::missingArgumentShowsOneBoxAndMovesNothing()
{
    MainWindow window(m_host);
    const std::string missing = at("roms/NONE.SMC");
    window.load({missing});
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(1));
    const RecordingHost::MessageBoxCall& box = m_host.messageBoxes.front();
    // Only the path and the system's reason are looked for, which leaves the wording around them
    // free.
    QVERIFY2(box.text.find(missing) != std::string::npos, box.text.c_str());
    QVERIFY2(box.text.find("No such file or directory") != std::string::npos, box.text.c_str());
    QCOMPARE(box.title, std::string());
    // The lists stay at the working directory, where they started.
    QCOMPARE(folderOf(window), m_dir->path().toStdString());
    // A bad argument does not stop the configuration from being loaded.
    QCOMPARE(window.saveStateDir(), std::string("/saves"));
}

// As a launcher's "%u" passes a file, escapes and all.
void TestOpenPath::fileUriArgumentSelectsItsLocalFile()
{
    QVERIFY(m_dir->write("roms/snes/Some Game #2.smc"));
    MainWindow window(m_host);
    const QUrl uri = QUrl::fromLocalFile(m_dir->filePath("roms/snes/Some Game #2.smc"));
    window.load({uri.toString(QUrl::FullyEncoded).toStdString()});
    QVERIFY(m_host.messageBoxes.empty());
    QCOMPARE(folderOf(window), at("roms/snes"));
    QCOMPARE(selected(window), std::string("Some Game #2.smc"));
}

// The same path is a file here too: it must not be taken for the other computer's.
void TestOpenPath::fileUriOfAnotherHostShowsOneBoxAndMovesNothing()
{
    MainWindow window(m_host);
    const std::string uri = "file://otherhost" + at("roms/snes/GAME.SMC");
    window.load({uri});
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(1));
    const std::string& text = m_host.messageBoxes.front().text;
    QVERIFY2(text.find("\"" + uri + "\"") != std::string::npos, text.c_str());
    QVERIFY2(text.find("another computer (otherhost)") != std::string::npos, text.c_str());
    QCOMPARE(folderOf(window), m_dir->path().toStdString());
    QCOMPARE(selected(window), std::string());
}

void TestOpenPath::iniComesFromTheProgramFolderOnlyWhenNoneIsHere_data()
{
    QTest::addColumn<bool>("withArgument");
    QTest::addColumn<bool>("iniHere");
    QTest::addColumn<QString>("expected");
    // All four combinations are listed. The program folder's file counts in the last alone: an
    // argument is given and the working directory has no file of its own.
    QTest::newRow("noArgumentIniHere") << false << true << "/saves";
    QTest::newRow("noArgumentNoIniHere") << false << false << "";
    QTest::newRow("argumentIniHere") << true << true << "/saves";
    QTest::newRow("argumentNoIniHere") << true << false << "/program-saves";
}

void TestOpenPath::iniComesFromTheProgramFolderOnlyWhenNoneIsHere()
{
    QFETCH(bool, withArgument);
    QFETCH(bool, iniHere);
    QFETCH(QString, expected);
    // Written for every row, so the rows expecting another value prove that this file was passed
    // over, not that it was absent.
    QVERIFY(m_dir->write("program/dunekite.ini", "/program-saves\n"));
    m_host.programDirectoryOverride = at("program");
    // init() always writes this file, so the rows without one have to take it away again.
    if (!iniHere)
        QVERIFY(QFile::remove(m_dir->filePath("dunekite.ini")));

    MainWindow window(m_host);
    std::vector<std::string> arguments;
    if (withArgument)
        arguments.push_back(at("roms/snes/GAME.SMC"));
    window.load(arguments);
    // An empty expected value stands for no file found, and the box count below is derived from
    // it.
    QCOMPARE(QString::fromStdString(window.saveStateDir()), expected);
    // The one warning of a missing dunekite.ini, and only where none was found.
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(expected.isEmpty() ? 1 : 0));
}

// Plays a drag and drop as the window system would: first the enter event, then the drop only if
// the enter was accepted. Both are sent synchronously, so they can live on the stack, and data
// stays the caller's. The answer to the enter event is written to accepted when that is given.
void TestOpenPath::drop(MainWindow& window, QMimeData* data, bool* accepted)
{
    const QPoint place(100, 40); // over file1
    QDragEnterEvent enter(place, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // Stored before the early return, so a refusal is reported as well.
    if (accepted != nullptr)
        *accepted = enter.isAccepted();
    if (!enter.isAccepted())
        return;
    QDropEvent dropped(QPointF(place), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &dropped);
}

void TestOpenPath::droppedFileIsSelected()
{
    MainWindow window(m_host);
    window.load();
    window.show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_dir->filePath("roms/snes/OTHER.SMC"))});
    bool accepted = false;
    drop(window, &data, &accepted);
    QVERIFY(accepted);
    QCOMPARE(folderOf(window), at("roms/snes"));
    QCOMPARE(selected(window), std::string("OTHER.SMC"));

    // A folder dropped next: the lists move, nothing stays selected.
    data.setUrls({QUrl::fromLocalFile(m_dir->filePath("roms"))});
    drop(window, &data);
    QCOMPARE(folderOf(window), at("roms"));
    QCOMPARE(selected(window), std::string());

    // Named with this host's name for itself: the same file.
    data.setUrls({QUrl("file://localhost" + m_dir->filePath("roms/snes/OTHER.SMC"))});
    drop(window, &data, &accepted);
    QVERIFY(accepted);
    QCOMPARE(folderOf(window), at("roms/snes"));
    QCOMPARE(selected(window), std::string("OTHER.SMC"));
}

void TestOpenPath::droppedPathThatCannotBeUsedIsIgnoredWithoutABox()
{
    MainWindow window(m_host);
    // Starts from a folder and a selection of its own, so that a drop which cleared or moved
    // anything would show.
    window.load({at("roms/snes/GAME.SMC")});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_dir->filePath("roms/NONE.SMC"))});
    // Whether the enter event was accepted is left open here; only the outcome counts.
    drop(window, &data);
    QVERIFY(m_host.messageBoxes.empty());
    QCOMPARE(folderOf(window), at("roms/snes"));
    QCOMPARE(selected(window), std::string("GAME.SMC"));
}

void TestOpenPath::dropsOfAnythingButALocalFileAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("webAddress") << "url";
    QTest::newRow("fileOnAnotherHost") << "remote";
    QTest::newRow("plainText") << "text";
    QTest::newRow("noUrls") << "none";
}

void TestOpenPath::dropsOfAnythingButALocalFileAreRefused()
{
    QFETCH(QString, kind);
    MainWindow window(m_host);
    window.load();
    QMimeData data;
    if (kind == "url")
        data.setUrls({QUrl("https://example.org/GAME.SMC")});
    else if (kind == "remote") // the path is a file here too: it must not be taken for it
        data.setUrls({QUrl("file://otherhost" + m_dir->filePath("roms/snes/GAME.SMC"))});
    else if (kind == "text")
        data.setText(m_dir->filePath("roms/snes/GAME.SMC"));
    bool accepted = true;
    drop(window, &data, &accepted);
    QVERIFY(!accepted);
}

QTEST_MAIN(TestOpenPath)
#include "tst_open_path.moc"
