#include "demo/stand_in_window.h"
#include "demo/start_record.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using dk::StandInWindow;

// The demo's stand-in for Zembrot's tools: what it records, the real program in recording
// mode, and its window.
class TestStandIn : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void escaped_data();
    void escaped();
    void recordOfAStart_data();
    void recordOfAStart();
    void recordingAppendsEachStartWithoutAWindow();
    void unwritableLogIsAFailure();
    void noticeSaysItIsAStandIn_data();
    void noticeSaysItIsAStandIn();
    void argumentsOneALine_data();
    void argumentsOneALine();
    void closeButtonClosesTheWindow();

private:
    // Runs a copy of the stand-in named sv.exe in the temporary folder, recording to log,
    // with no display to open a window on; its exit code, or -1 when it did not end.
    int runRecording(const QStringList& arguments, const QString& log);
    // Links are resolved because the system reports a process's working directory that way, and
    // the record is compared with this path.
    QString folder() const { return QDir(m_dir.path()).canonicalPath(); }

    QTemporaryDir m_dir;
};

using Argv = std::vector<std::string>;

void TestStandIn::init()
{
    // The folder was made along with the test object; this only stops a test from running without
    // it.
    QVERIFY2(m_dir.isValid(), qPrintable(m_dir.errorString()));
}

void TestStandIn::escaped_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain path") << QByteArray("/roms/GAME.SMC") << QByteArray("/roms/GAME.SMC");
    QTest::newRow("blanks") << QByteArray(" a  b ") << QByteArray(" a  b ");
    // Doubling the backslash keeps a name that really contains "\x0a" apart from an escaped line
    // feed.
    QTest::newRow("backslash") << QByteArray("C:\\ROMS") << QByteArray("C:\\\\ROMS");
    // A raw line feed would break a record, which is read line by line. Control bytes become "\x"
    // and two lowercase hex digits.
    QTest::newRow("line feed") << QByteArray("a\nb") << QByteArray("a\\x0ab");
    QTest::newRow("carriage return and tab") << QByteArray("\r\t") << QByteArray("\\x0d\\x09");
    QTest::newRow("delete") << QByteArray("\x7f") << QByteArray("\\x7f");
    // Bytes from 0x80 up pass unchanged, valid UTF-8 or not, so a file name keeps its exact bytes.
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe") << QByteArray("\xff\xfe");
    QTest::newRow("UTF-8 letters") << QByteArray("é.smc") << QByteArray("é.smc");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestStandIn::escaped()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);
    // Compared as bytes, since a QString would replace the invalid sequences.
    QCOMPARE(QByteArray::fromStdString(dk::stand_in::escaped(value.toStdString())), expected);
}

void TestStandIn::recordOfAStart_data()
{
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<QByteArray>("expected");
    // Blanks need no quoting, as an argument runs to the end of its line.
    QTest::newRow("palette arguments")
        << QStringList{"sv.exe", "/r o m/GAME.SMC", "-p", "/saves/GAME.zst"}
        << QByteArray("program sv.exe\ndirectory /here\nargument /r o m/GAME.SMC\n"
                      "argument -p\nargument /saves/GAME.zst\nend\n");
    // The first value fills the program line, so argument lines begin with the second.
    QTest::newRow("no arguments") << QStringList{"bgmapper.exe"}
                                  << QByteArray("program bgmapper.exe\ndirectory /here\nend\n");
    // An empty argument keeps a line of its own, "argument " with the blank, which sets it apart
    // from no argument at all.
    QTest::newRow("empty argument") << QStringList{"tmv.exe", ""}
                                    << QByteArray("program tmv.exe\ndirectory /here\n"
                                                  "argument \nend\n");
}

void TestStandIn::recordOfAStart()
{
    QFETCH(QStringList, argv);
    QFETCH(QByteArray, expected);
    Argv values;
    for (const QString& value : argv)
        values.push_back(value.toStdString());
    QCOMPARE(QByteArray::fromStdString(dk::stand_in::startRecord(values, "/here")), expected);
}

int TestStandIn::runRecording(const QStringList& arguments, const QString& log)
{
    const QString program = m_dir.filePath(QStringLiteral("sv.exe"));
    // QFile::copy does not overwrite, so a second run must skip it and use the copy already there.
    if (!QFile::exists(program) && !QFile::copy(QStringLiteral(DUNEKITE_STAND_IN), program))
        return -1;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a value such as "offscreen" would let a window open without a
    // display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QString::fromLatin1(dk::stand_in::kLogVariable), log);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder());
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so -1 covers that,
    // the 20-second limit and a crash.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

// Without a display a window could not open, so ending well shows that none was tried.
void TestStandIn::recordingAppendsEachStartWithoutAWindow()
{
    const QString log = m_dir.filePath(QStringLiteral("starts.log"));
    // QApplication takes "-style" out of the arguments it is given, so finding it in the record
    // shows that the list was taken whole.
    QCOMPARE(runRecording({"/r o m/GAME.SMC", "-p", "", "line\nfeed", "-style"}, log), 0);
    // The second start uses the same log and must leave the first record in place.
    QCOMPARE(runRecording({}, log), 0);

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The program is recorded by the path it was started with, links unresolved, unlike the
    // directory below.
    const QByteArray program = m_dir.filePath(QStringLiteral("sv.exe")).toUtf8();
    const QByteArray directory = folder().toUtf8();
    // In "line\x0afeed" the escape ends after two digits, so the text reads back as "line", a line
    // feed and "feed".
    QCOMPARE(file.readAll(), "program " + program + "\ndirectory " + directory +
                                 "\nargument /r o m/GAME.SMC\nargument -p\nargument \n"
                                 "argument line\\x0afeed\nargument -style\nend\n"
                                 "program " +
                                 program + "\ndirectory " + directory + "\nend\n");
}

void TestStandIn::unwritableLogIsAFailure()
{
    // The folder "gone" does not exist. The program's own exit code 1 is expected, not the -1
    // runRecording() gives when no run ended normally.
    QCOMPARE(runRecording({"GAME.SMC"}, m_dir.filePath(QStringLiteral("gone/starts.log"))), 1);
}

void TestStandIn::noticeSaysItIsAStandIn_data()
{
    QTest::addColumn<QString>("argv0");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("notice");
    QTest::newRow("sv.exe") << "sv.exe"
                            << "sv.exe - DuneKite demo stand-in"
                            << "This is a stand-in, not Zembrot's sprite viewer.";
    // The title keeps only the last part of the path, and the tool is recognised by that part.
    QTest::newRow("/opt/tools/bgmapper.exe")
        << "/opt/tools/bgmapper.exe"
        << "bgmapper.exe - DuneKite demo stand-in"
        << "This is a stand-in, not Zembrot's background mapper.";
    // The tool is matched without regard to case, while the title keeps the spelling given.
    QTest::newRow("TMV.EXE") << "TMV.EXE"
                             << "TMV.EXE - DuneKite demo stand-in"
                             << "This is a stand-in, not Zembrot's tile viewer.";
    QTest::newRow("other.exe") << "other.exe"
                               << "other.exe - DuneKite demo stand-in"
                               << "This is a stand-in, not one of Zembrot's tools.";
}

void TestStandIn::noticeSaysItIsAStandIn()
{
    QFETCH(QString, argv0);
    QFETCH(QString, title);
    QFETCH(QString, notice);
    StandInWindow window({argv0.toStdString()}, "/here");
    QCOMPARE(window.windowTitle(), title);
    const auto* label = window.findChild<QLabel*>(QStringLiteral("notice"));
    QVERIFY(label != nullptr);
    // Only the start is compared, so the label may go on with more text.
    QVERIFY2(label->text().startsWith(notice), qPrintable(label->text()));
}

void TestStandIn::argumentsOneALine_data()
{
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<QString>("expected");
    QTest::newRow("palette arguments")
        << QStringList{"sv.exe", "/r o m/GAME.SMC", "-p", "/saves/GAME.zst"}
        << "started as: sv.exe\nargument 1: /r o m/GAME.SMC\nargument 2: -p\n"
           "argument 3: /saves/GAME.zst";
    QTest::newRow("no arguments") << QStringList{"tmv.exe"} << "started as: tmv.exe\nno arguments";
    QTest::newRow("empty argument")
        << QStringList{"bgmapper.exe", ""} << "started as: bgmapper.exe\nargument 1: ";
    // Text built with chained QString::arg calls could replace a "%1" that came from an argument;
    // here it must appear as typed.
    QTest::newRow("percent signs")
        << QStringList{"sv.exe", "%1 %2"} << "started as: sv.exe\nargument 1: %1 %2";
}

void TestStandIn::argumentsOneALine()
{
    QFETCH(QStringList, argv);
    QFETCH(QString, expected);
    Argv values;
    for (const QString& value : argv)
        values.push_back(value.toStdString());
    StandInWindow window(values, "/r o m");
    const auto* arguments = window.findChild<QPlainTextEdit*>(QStringLiteral("arguments"));
    QVERIFY(arguments != nullptr);
    QCOMPARE(arguments->toPlainText(), expected);
    const auto* directory = window.findChild<QLabel*>(QStringLiteral("directory"));
    QVERIFY(directory != nullptr);
    QCOMPARE(directory->text(), QStringLiteral("working directory: /r o m"));
}

void TestStandIn::closeButtonClosesTheWindow()
{
    StandInWindow window({"sv.exe", "GAME.SMC"}, "/here");
    window.show();
    // The window must really be shown first, or the final check for an invisible window would
    // prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* close = window.findChild<QPushButton*>(QStringLiteral("close"));
    QVERIFY(close != nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    // Polled, so the test also holds when the window closes only after a turn of the event loop.
    QTRY_VERIFY(!window.isVisible());
}

QTEST_MAIN(TestStandIn)
#include "tst_stand_in.moc"
