#include "app/main_window.h"
#include "browser/directory_list.h"
#include "browser/drive_list.h"
#include "browser/file_list.h"
#include "controls/entry_box.h"
#include "tests/support/driving.h"
#include "tests/support/recording_host.h"
#include "tree.h"
#include "volumes_host.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QtTest>

using dk::DirectoryList;
using dk::DriveList;
using dk::EntryBox;
using dk::FileList;
using dk::test::rowsOf;
using dk::test::VolumesHost;

// The four controls of the browser inside the real window: each user action reaches the
// browser and every list shows what it decides. The decisions themselves, chain by chain,
// are test_browser_state's.
class TestBrowserChains : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsOnTheWorkingDirectoryWithAllFiles();
    void userActionsMoveTheListsTogether_data();
    void userActionsMoveTheListsTogether();
    void typingAppliesEachPartialTextWithoutCompletion();
    void typedRelativeDirectoryEndsWherePastingItDoes();
    void choosingAnEntryAppliesItsPatternField_data();
    void choosingAnEntryAppliesItsPatternField();
    void doubleClickOnAFileSendsCtrlP();

private:
    template <typename Control> Control* control(const char* name)
    {
        return m_window->findChild<Control*>(QString::fromLatin1(name));
    }

    // One test object serves all the tests, so these members outlive each of them; init() has to
    // set every one anew.
    std::unique_ptr<dk::test::Tree> m_tree;
    QString m_oldDir;
    VolumesHost m_host;
    std::unique_ptr<dk::MainWindow> m_window;
    // The window's own children, found by object name: they dangle from cleanup() until the next
    // init().
    DriveList* Drive1 = nullptr;
    DirectoryList* Dir1 = nullptr;
    FileList* file1 = nullptr;
    EntryBox* Combo1 = nullptr;
};

void TestBrowserChains::init()
{
    m_tree = std::make_unique<dk::test::Tree>();
    QVERIFY2(m_tree->isValid(), qPrintable(m_tree->errorString()));
    for (const char* directory : {"c", "c/roms", "c/roms/snes", "d", "d/saves"})
        QVERIFY(m_tree->makeDirectory(directory));
    // Nine files lie directly in c/roms. Their names mix letter case and have endings of differing
    // length, so that the filter rows can tell patterns apart.
    for (const char* file :
         {"c/roms/GAME.SMC", "c/roms/game.zst", "c/roms/game.zs1", "c/roms/game.zs",
          "c/roms/mario.sfc", "c/roms/tetris.gb", "c/roms/tetris.gbc", "c/roms/rom.1",
          "c/roms/readme", "c/roms/snes/zelda.smc", "d/saves/zelda.zst"})
        QVERIFY(m_tree->makeFile(file));
    m_host.reset();
    // The working directory lies under both "/" and c; the start test expects the deeper volume,
    // c, to be selected.
    m_host.volumes = {"/", m_tree->at("c"), m_tree->at("d")};
    m_oldDir = QDir::currentPath();
    // Must come before the window is loaded, since the lists are expected to open on the working
    // directory.
    QVERIFY(QDir::setCurrent(QString::fromStdString(m_tree->at("c/roms"))));

    m_window = std::make_unique<dk::MainWindow>(m_host);
    m_window->load();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    Drive1 = control<DriveList>("Drive1");
    Dir1 = control<DirectoryList>("Dir1");
    file1 = control<FileList>("file1");
    Combo1 = control<EntryBox>("Combo1");
    QVERIFY(Drive1 && Dir1 && file1 && Combo1);
}

void TestBrowserChains::cleanup()
{
    // The window goes while the host and the tree it shows still exist, and the process leaves the
    // tree before the tree is deleted.
    m_window.reset();
    QVERIFY(QDir::setCurrent(m_oldDir));
    m_tree.reset();
}

void TestBrowserChains::startsOnTheWorkingDirectoryWithAllFiles()
{
    QCOMPARE(Drive1->drive(), m_tree->at("c"));
    QCOMPARE(Dir1->path(), m_tree->at("c/roms"));
    QCOMPARE(file1->path(), m_tree->at("c/roms"));
    QCOMPARE(file1->pattern(), "*.*");
    // The nine files only: the directory snes and the file inside it do not count.
    QCOMPARE(file1->model()->rowCount(), 9);
    QCOMPARE(Combo1->text(), "*.*   - All Files");
    QCOMPARE(Combo1->count(), 7);
}

void TestBrowserChains::userActionsMoveTheListsTogether_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path"); // where both lists end, relative to the tree

    QTest::newRow("user selects a drive") << "drive d"
                                          << "d";
    QTest::newRow("user opens a directory") << "open snes"
                                            << "c/roms/snes";
    QTest::newRow("typed directory and pattern") << "type c/roms/snes/*.smc"
                                                 << "c/roms/snes";
    QTest::newRow("typed directory on another drive") << "type d/saves/"
                                                      << "d/saves";
}

void TestBrowserChains::userActionsMoveTheListsTogether()
{
    QFETCH(QString, action);
    QFETCH(QString, path);

    // Everything after the first space, so "open snes" gives "snes".
    const QString argument = action.section(' ', 1);
    if (action.startsWith("drive")) {
        QVERIFY(dk::test::chooseEntry(Drive1, Drive1->findText(m_tree->path() + "/" + argument)));
    } else if (action.startsWith("open")) {
        dk::test::doubleClickRow(Dir1, static_cast<int>(rowsOf(*Dir1).indexOf(argument)));
    } else {
        // One keystroke: the last character of the text is typed.
        const QString text = m_tree->path() + "/" + argument;
        // For "d/saves/" the box is preset to ".../d/saves" and only the closing "/" is typed;
        // that key must be enough to move both lists.
        Combo1->setText(text.chopped(1));
        QTest::keyClicks(Combo1->lineEdit(), text.right(1));
    }
    QCOMPARE(Dir1->path(), m_tree->at(path.toStdString()));
    QCOMPARE(file1->path(), m_tree->at(path.toStdString()));
    // The directory list shows the directory it was given, marked as the current one.
    QCOMPARE(Dir1->currentIndex().data().toString(), path.section('/', -1));
    // No handler sets the drive list: it keeps the drive the user chose.
    QCOMPARE(Drive1->drive(), m_tree->at(action.startsWith("drive") ? "d" : "c"));
}

void TestBrowserChains::typingAppliesEachPartialTextWithoutCompletion()
{
    Combo1->lineEdit()->clear();
    QStringList applied;
    // The pattern is read straight after each key, with no wait, so a filter applied with a delay
    // would fail here.
    for (const QChar typed : QStringLiteral("*.f")) {
        QTest::keyClicks(Combo1->lineEdit(), QString(typed));
        applied << QString::fromStdString(file1->pattern());
    }
    QCOMPARE(applied, QStringList({"*", "*.", "*.f"}));
    QCOMPARE(Combo1->text(), "*.f");
    // A completing box would leave the characters it added selected.
    QCOMPARE(Combo1->lineEdit()->selectedText(), "");
    QCOMPARE(Combo1->position(), -1);
    // No name in c/roms has the extension "f"; "mario.sfc" shows that a partial pattern is not
    // taken as a prefix.
    QCOMPARE(rowsOf(*file1), QStringList());
}

// Key by key, each keystroke is one edit of its own; the browser keeps where the typing
// began (test_browser_state), so the lists end where pasting the text takes them.
void TestBrowserChains::typedRelativeDirectoryEndsWherePastingItDoes()
{
    for (const bool pasted : {false, true}) {
        Combo1->lineEdit()->setFocus();
        // Selecting all makes the first key, or the paste, replace the old text instead of adding
        // to it.
        QTest::keyClick(Combo1->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        const QString text = QStringLiteral("../*.*");
        if (pasted) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(Combo1->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(Combo1->lineEdit(), text);
        }
        QCOMPARE(Combo1->text(), text);
        QCOMPARE(file1->path(), m_tree->at("c"));
        QCOMPARE(Dir1->path(), m_tree->at("c"));
        // Returns to c/roms, so that the pasted round starts from the same directory as the typed
        // one.
        dk::test::doubleClickRow(Dir1, static_cast<int>(rowsOf(*Dir1).indexOf("roms")));
        QCOMPARE(file1->path(), m_tree->at("c/roms"));
    }
}

void TestBrowserChains::choosingAnEntryAppliesItsPatternField_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("rows");

    // Entries count from 0 here. Rows are expected sorted without regard to case, which puts
    // "GAME.SMC" before "game.zs".
    QTest::newRow("*.*   - All Files")
        << 0 << "*.*"
        << QStringList({"GAME.SMC", "game.zs", "game.zs1", "game.zst", "mario.sfc", "readme",
                        "rom.1", "tetris.gb", "tetris.gbc"});
    // A "?" that ends the pattern may match nothing, so "game.zs" is listed beside "game.zs1";
    // "*.gb?" takes "tetris.gb" the same way.
    QTest::newRow("*.zs? - Zsnes SaveStates")
        << 1 << "*.zs?" << QStringList({"game.zs", "game.zs1", "game.zst"});
    QTest::newRow("*.s?c - Snes Rom Files")
        << 2 << "*.s?c" << QStringList({"GAME.SMC", "mario.sfc"});
    QTest::newRow("*.1   - Snes Rom Files") << 4 << "*.1" << QStringList({"rom.1"});
    QTest::newRow("*.gb? - GameBoy Rom Files")
        << 6 << "*.gb?" << QStringList({"tetris.gb", "tetris.gbc"});
}

void TestBrowserChains::choosingAnEntryAppliesItsPatternField()
{
    QFETCH(int, entry);
    QFETCH(QString, pattern);
    QFETCH(QStringList, rows);

    Combo1->lineEdit()->clear();
    QTest::keyClicks(Combo1->lineEdit(), "*.nes"); // something else in force first
    // Shows that the other pattern took hold; without it the "*.*" row would pass on the pattern
    // in force since loading.
    QCOMPARE(rowsOf(*file1), QStringList());
    QVERIFY(dk::test::chooseEntry(Combo1, entry));
    QCOMPARE(QString::fromStdString(file1->pattern()), pattern);
    QCOMPARE(rowsOf(*file1), rows);
    // Only the pattern field goes to the file list, while the box keeps the whole entry text.
    QCOMPARE(Combo1->text(), Combo1->itemText(entry));
}

void TestBrowserChains::doubleClickOnAFileSendsCtrlP()
{
    dk::test::doubleClickRow(file1, static_cast<int>(rowsOf(*file1).indexOf("mario.sfc")));
    // Exactly one "^p": the single click that precedes the second press must send nothing.
    QCOMPARE(m_host.sentKeys, std::vector<std::string>({"^p"}));
    QCOMPARE(file1->fileName(), "mario.sfc");
    QCOMPARE(file1->path(), m_tree->at("c/roms"));
}

// Creates the application object and runs the slots. The include below it is needed because a
// Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestBrowserChains)
#include "tst_browser_chains.moc"
