#include "directory_list.h"
#include "drive_list.h"
#include "driving.h"
#include "entry_box.h"
#include "file_list.h"
#include "main_window.h"
#include "recording_host.h"
#include "tree.h"
#include "volumes_host.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using dk::DirectoryList;
using dk::DriveList;
using dk::EntryBox;
using dk::FileList;
using dk::test::rowsOf;
using dk::test::VolumesHost;

namespace {

// Counts the handlers that a user action sets off, one spy per routed event.
class HandlerCount
{
public:
    HandlerCount(DriveList* Drive1, DirectoryList* Dir1, FileList* file1, EntryBox* Combo1)
        : m_spies{{"Drive1 change", new QSignalSpy(Drive1, &DriveList::changed)},
                  {"Dir1 change", new QSignalSpy(Dir1, &DirectoryList::changed)},
                  {"file1 path change", new QSignalSpy(file1, &FileList::pathChanged)},
                  {"file1 double click", new QSignalSpy(file1, &FileList::fileDoubleClicked)},
                  {"Combo1 change", new QSignalSpy(Combo1, &EntryBox::changed)},
                  {"Combo1 click", new QSignalSpy(Combo1, &EntryBox::clicked)}}
    {
    }
    ~HandlerCount() { qDeleteAll(m_spies); }

    // The handlers that ran, each once at most, or "<name> twice".
    QStringList ran() const
    {
        QStringList names;
        for (auto it = m_spies.begin(); it != m_spies.end(); ++it)
            if (it.value()->count() > 0)
                names << (it.value()->count() == 1 ? it.key() : it.key() + " twice");
        return names;
    }

private:
    QMap<QString, QSignalSpy*> m_spies;
};

} // namespace

// The four controls of the browser kept in step inside the real window.
class TestBrowserChains : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsOnTheWorkingDirectoryWithAllFiles();
    void chainsEndAfterAtMostThreeHandlers_data();
    void chainsEndAfterAtMostThreeHandlers();
    void typingAppliesEachPartialTextWithoutCompletion();
    void typedRelativeDirectoryEndsWherePastingItDoes_data();
    void typedRelativeDirectoryEndsWherePastingItDoes();
    void typingBeginsAfreshAfterTheListsMoveOrAnEntryIsChosen_data();
    void typingBeginsAfreshAfterTheListsMoveOrAnEntryIsChosen();
    void choosingAnEntryAppliesItsPatternField_data();
    void choosingAnEntryAppliesItsPatternField();
    void doubleClickOnAFileSendsCtrlP();

private:
    template <typename Control> Control* control(const char* name)
    {
        return m_window->findChild<Control*>(QString::fromLatin1(name));
    }

    std::unique_ptr<dk::test::Tree> m_tree;
    QString m_oldDir;
    VolumesHost m_host;
    std::unique_ptr<dk::MainWindow> m_window;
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
    for (const char* file :
         {"c/roms/GAME.SMC", "c/roms/game.zst", "c/roms/game.zs1", "c/roms/game.zs",
          "c/roms/mario.sfc", "c/roms/tetris.gb", "c/roms/tetris.gbc", "c/roms/rom.1",
          "c/roms/readme", "c/roms/snes/zelda.smc", "d/saves/zelda.zst"})
        QVERIFY(m_tree->makeFile(file));
    m_host.reset();
    m_host.volumes = {"/", m_tree->at("c"), m_tree->at("d")};
    m_oldDir = QDir::currentPath();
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
    QCOMPARE(file1->model()->rowCount(), 9);
    QCOMPARE(Combo1->text(), "*.*   - All Files");
    QCOMPARE(Combo1->count(), 7);
}

void TestBrowserChains::chainsEndAfterAtMostThreeHandlers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path"); // where both lists end, relative to the tree
    QTest::addColumn<QStringList>("handlers");

    QTest::newRow("user selects a drive")
        << "drive d"
        << "d" << QStringList({"Dir1 change", "Drive1 change", "file1 path change"});
    QTest::newRow("user opens a directory")
        << "open snes"
        << "c/roms/snes" << QStringList({"Dir1 change", "file1 path change"});
    QTest::newRow("Dir1 set by another part")
        << "set d/saves"
        << "d/saves" << QStringList({"Dir1 change", "file1 path change"});
    QTest::newRow("typed directory and pattern")
        << "type c/roms/snes/*.smc"
        << "c/roms/snes" << QStringList({"Combo1 change", "Dir1 change", "file1 path change"});
    QTest::newRow("typed directory on another drive")
        << "type d/saves/"
        << "d/saves" << QStringList({"Combo1 change", "Dir1 change", "file1 path change"});
}

void TestBrowserChains::chainsEndAfterAtMostThreeHandlers()
{
    QFETCH(QString, action);
    QFETCH(QString, path);
    QFETCH(QStringList, handlers);

    const QString argument = action.section(' ', 1);
    const HandlerCount count(Drive1, Dir1, file1, Combo1);
    if (action.startsWith("drive")) {
        QVERIFY(dk::test::chooseEntry(Drive1, Drive1->findText(m_tree->path() + "/" + argument)));
    } else if (action.startsWith("open")) {
        dk::test::doubleClickRow(Dir1, rowsOf(*Dir1).indexOf(argument));
    } else if (action.startsWith("set")) {
        Dir1->setPath(m_tree->at(argument.toStdString()));
    } else {
        // One keystroke: the last character of the text is typed.
        const QString text = m_tree->path() + "/" + argument;
        Combo1->setText(text.chopped(1));
        QTest::keyClicks(Combo1->lineEdit(), text.right(1));
    }
    QCOMPARE(count.ran(), handlers);
    QCOMPARE(Dir1->path(), m_tree->at(path.toStdString()));
    QCOMPARE(file1->path(), m_tree->at(path.toStdString()));
    // No handler sets the drive list: it keeps the drive the user chose.
    QCOMPARE(Drive1->drive(), m_tree->at(action.startsWith("drive") ? "d" : "c"));
}

void TestBrowserChains::typingAppliesEachPartialTextWithoutCompletion()
{
    Combo1->lineEdit()->clear();
    QStringList applied;
    for (const QChar typed : QStringLiteral("*.f")) {
        QTest::keyClicks(Combo1->lineEdit(), QString(typed));
        applied << QString::fromStdString(file1->pattern());
    }
    QCOMPARE(applied, QStringList({"*", "*.", "*.f"}));
    QCOMPARE(Combo1->text(), "*.f");
    QCOMPARE(Combo1->lineEdit()->selectedText(), "");
    QCOMPARE(Combo1->position(), -1);
    QCOMPARE(rowsOf(*file1), QStringList());
}

void TestBrowserChains::typedRelativeDirectoryEndsWherePastingItDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path"); // relative to the tree; the lists start in c/roms
    QTest::addColumn<bool>("pasted");

    QTest::newRow("../*.* key by key") << "../*.*"
                                       << "c" << false;
    QTest::newRow("../*.* pasted") << "../*.*"
                                   << "c" << true;
    QTest::newRow("../../ key by key") << "../../"
                                       << "" << false;
    QTest::newRow("../../ pasted") << "../../"
                                   << "" << true;
    QTest::newRow("../roms/snes/*.smc key by key") << "../roms/snes/*.smc"
                                                   << "c/roms/snes" << false;
}

void TestBrowserChains::typedRelativeDirectoryEndsWherePastingItDoes()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    QFETCH(bool, pasted);

    Combo1->lineEdit()->setFocus();
    QTest::keyClick(Combo1->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    if (pasted) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(Combo1->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(Combo1->lineEdit(), text);
    }
    QCOMPARE(Combo1->text(), text);
    const QString expected = path.isEmpty() ? m_tree->path() : m_tree->path() + "/" + path;
    QCOMPARE(QString::fromStdString(file1->path()), expected);
    QCOMPARE(QString::fromStdString(Dir1->path()), expected);
}

void TestBrowserChains::typingBeginsAfreshAfterTheListsMoveOrAnEntryIsChosen_data()
{
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("path"); // where "../" typed after it leads, relative to the tree

    QTest::newRow("nothing between") << ""
                                     << "c";
    QTest::newRow("an entry chosen") << "entry"
                                     << "";
    QTest::newRow("directories opened") << "open roms/snes"
                                        << "c/roms";
}

// "../" typed in c/roms leads to c. What comes between that and the next "../" decides
// where the next typing begins: still c/roms when nothing came between, else where the
// lists then stand.
void TestBrowserChains::typingBeginsAfreshAfterTheListsMoveOrAnEntryIsChosen()
{
    QFETCH(QString, between);
    QFETCH(QString, path);

    auto typeAfresh = [this](const QString& text) {
        Combo1->lineEdit()->setFocus();
        QTest::keyClick(Combo1->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Combo1->lineEdit(), text);
    };
    typeAfresh("../");
    QCOMPARE(file1->path(), m_tree->at("c"));
    if (between == "entry")
        QVERIFY(dk::test::chooseEntry(Combo1, 0));
    else if (between.startsWith("open"))
        for (const QString& name : between.section(' ', 1).split('/'))
            dk::test::doubleClickRow(Dir1, rowsOf(*Dir1).indexOf(name));
    typeAfresh("../");
    const QString expected = path.isEmpty() ? m_tree->path() : m_tree->path() + "/" + path;
    QCOMPARE(QString::fromStdString(file1->path()), expected);
}

void TestBrowserChains::choosingAnEntryAppliesItsPatternField_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("*.*   - All Files")
        << 0 << "*.*"
        << QStringList({"GAME.SMC", "game.zs", "game.zs1", "game.zst", "mario.sfc", "readme",
                        "rom.1", "tetris.gb", "tetris.gbc"});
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

    file1->setFileName("*.nes"); // something else in force first
    const HandlerCount count(Drive1, Dir1, file1, Combo1);
    QVERIFY(dk::test::chooseEntry(Combo1, entry));
    QCOMPARE(count.ran(), QStringList("Combo1 click"));
    QCOMPARE(QString::fromStdString(file1->pattern()), pattern);
    QCOMPARE(rowsOf(*file1), rows);
    QCOMPARE(Combo1->text(), Combo1->itemText(entry));
}

void TestBrowserChains::doubleClickOnAFileSendsCtrlP()
{
    const HandlerCount count(Drive1, Dir1, file1, Combo1);
    dk::test::doubleClickRow(file1, rowsOf(*file1).indexOf("mario.sfc"));
    QCOMPARE(count.ran(), QStringList("file1 double click"));
    QCOMPARE(m_host.sentKeys, std::vector<std::string>({"^p"}));
    QCOMPARE(file1->fileName(), "mario.sfc");
    QCOMPARE(file1->path(), m_tree->at("c/roms"));
}

QTEST_MAIN(TestBrowserChains)
#include "tst_browser_chains.moc"
