#include "app/main_window.h"
#include "host/qt_host.h"
#include "tests/support/driving.h"
#include "tests/support/window_test.h"

#include <QtTest>

using dk::MainWindow;

// The real host behind the tool clicks: stand-in tools in the working directory record
// the arguments they were started with.
class TestToolStart : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clickStartsTheToolWithExactItems_data();
    void clickStartsTheToolWithExactItems();
    void missingToolIsSkippedSilently();

private:
    void writeStandIn(const QString& name);
    QString recorded(const QString& tool);

    dk::QtHost m_host;
};

void TestToolStart::writeStandIn(const QString& name)
{
    QFile tool(m_dir->filePath(name));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    // Brackets show where each argument ends, so "[a b]" differs from "[a][b]". The log gets its
    // final name only by the mv, so recorded() cannot read it half written.
    tool.write("#!/bin/sh\n"
               "out=\"$(dirname \"$0\")/$(basename \"$0\").log\"\n"
               "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$out.tmp\"\n"
               "mv \"$out.tmp\" \"$out\"\n");
    // Closed before any start: this flushes the script, and Linux refuses to execute a file still
    // open for writing.
    tool.close();
    QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QString TestToolStart::recorded(const QString& tool)
{
    QFile log(m_dir->filePath(tool + ".log"));
    if (!QTest::qWaitFor([&] { return log.exists(); }, 120000))
        return QStringLiteral("<nothing recorded>");
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    return QString::fromUtf8(log.readAll());
}

void TestToolStart::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    for (const char* tool : {"sv.exe", "bgmapper.exe", "tmv.exe"})
        writeStandIn(QString::fromLatin1(tool));
    for (const char* name : {"GAME.SMC", "it's \"my\" game; $(touch pwned) `id` & é.smc"})
        QVERIFY(m_dir->write(QString::fromUtf8(name)));
    QVERIFY(m_dir->write("dunekite.ini", "/saves dir\n"));

    loadWindow(m_host);
    QVERIFY(exposeWindow());
}

void TestToolStart::cleanup()
{
    closeWindowAndDirectory();
}

void TestToolStart::clickStartsTheToolWithExactItems_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("hotspot");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("expected"); // %1: the working directory

    const QString odd = QStringLiteral("it's \"my\" game; $(touch pwned) `id` & é.smc");
    QTest::newRow("bg mapper, odd name") << odd << "bg"
                                         << "bgmapper.exe"
                                         << "[%1/" + odd + "]";
    QTest::newRow("tile viewer") << "GAME.SMC"
                                 << "tv"
                                 << "tmv.exe"
                                 << "[%1/GAME.SMC]";
    // The "+" is this test's own mark for ticking Check1 first. The folder from the ini file holds
    // a blank, yet "/saves dir/GAME.zst" must stay one argument.
    QTest::newRow("sprite view with palette") << "GAME.SMC"
                                              << "sv+"
                                              << "sv.exe"
                                              << "[%1/GAME.SMC][-p][/saves dir/GAME.zst]";
}

void TestToolStart::clickStartsTheToolWithExactItems()
{
    QFETCH(QString, file);
    QFETCH(QString, hotspot);
    QFETCH(QString, tool);
    QFETCH(QString, expected);

    QVERIFY(dk::test::clickRow(m_window->findChild<QAbstractItemView*>("file1"), file));
    if (hotspot.endsWith('+')) {
        hotspot.chop(1);
        QTest::mouseClick(m_window->findChild<QWidget*>("Check1"), Qt::LeftButton, {},
                          QPoint(7, 7));
    }
    clickLabel(hotspot);
    QCOMPARE(recorded(tool), expected.arg(m_dir->path()));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("pwned"))));
}

void TestToolStart::missingToolIsSkippedSilently()
{
    // Removed after init() has loaded the window, so the tool is gone only at the click.
    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("tmv.exe"))));
    QVERIFY(dk::test::clickRow(m_window->findChild<QAbstractItemView*>("file1"), "GAME.SMC"));
    QTest::mouseClick(m_window->findChild<QWidget*>("tv"), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(m_window->isVisible());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // The command line is still set, although nothing was started.
    QCOMPARE(m_window->toolValues().CommandLine.commandLine,
             "tmv.exe " + m_dir->filePath(QStringLiteral("GAME.SMC")).toStdString());
    // The next tool still starts.
    QTest::mouseClick(m_window->findChild<QWidget*>("bg"), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(recorded(QStringLiteral("bgmapper.exe")),
             "[" + m_dir->filePath(QStringLiteral("GAME.SMC")) + "]");
}

QTEST_MAIN(TestToolStart)
#include "tst_tool_start.moc"
