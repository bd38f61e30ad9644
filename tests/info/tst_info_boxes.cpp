#include "app/main_window.h"
#include "tests/support/recording_host.h"
#include "tests/support/window_test.h"

#include "browser/file_list.h"
#include "controls/entry_box.h"
#include "info/texts.h"

#include <QCheckBox>
#include <QtTest>

using dk::test::RecordingHost;

// The About and Help hotspots, through the real window with the recording host.
class TestInfoBoxes : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void boxes_data();
    void boxes();

private:
    RecordingHost m_host;
};

void TestInfoBoxes::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    QVERIFY(m_dir->write("dunekite.ini", "/saves\n"));
    m_host.reset();
}

void TestInfoBoxes::cleanup()
{
    m_dir.reset();
}

void TestInfoBoxes::boxes_data()
{
    QTest::addColumn<QString>("hotspot");
    QTest::addColumn<QByteArray>("textStart");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    // The texts as info/texts.h gives them; what they say is tested there
    // (tests/info/test_info_texts.cpp).
    QTest::newRow("about") << "about" << QByteArray::fromStdString(dk::info::aboutText()) << 32
                           << dk::info::kAboutTitle;
    QTest::newRow("help") << "help" << QByteArray::fromStdString(dk::info::helpText()) << 0
                          << dk::info::kHelpTitle;
}

void TestInfoBoxes::boxes()
{
    QFETCH(QString, hotspot);
    QFETCH(QByteArray, textStart);
    QFETCH(int, style);
    QFETCH(QString, title);

    dk::MainWindow window(m_host);
    window.load();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* check = window.findChild<QCheckBox*>("Check1");
    // Ticked before the hotspots are clicked, so that a click which cleared the option or disabled
    // SaveNumber would fail the checks at the end.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(7, 7));
    const QString filterBefore = window.findChild<dk::EntryBox*>("Combo1")->text();
    const std::string pathBefore = window.findChild<dk::FileList*>("file1")->path();

    for (int click = 0; click < 2; ++click)
        QTest::mouseClick(window.findChild<QWidget*>(hotspot), Qt::LeftButton, {}, QPoint(3, 3));

    // A failed QCOMPARE returns from the test, so the indexing further down finds both boxes.
    QCOMPARE(m_host.messageBoxes.size(), std::size_t(2));
    for (const RecordingHost::MessageBoxCall& box : m_host.messageBoxes) {
        QVERIFY2(QByteArray::fromStdString(box.text).startsWith(textStart), box.text.c_str());
        QCOMPARE(box.style, style);
        QCOMPARE(QString::fromStdString(box.title), title);
    }
    QCOMPARE(m_host.messageBoxes[0].text, m_host.messageBoxes[1].text);
    QVERIFY(check->isChecked());
    QVERIFY(window.findChild<QWidget*>("SaveNumber")->isEnabled());
    QCOMPARE(window.findChild<dk::EntryBox*>("Combo1")->text(), filterBefore);
    QCOMPARE(window.findChild<dk::FileList*>("file1")->path(), pathBefore);
    QVERIFY(m_host.processes.empty());
}

QTEST_MAIN(TestInfoBoxes)
#include "tst_info_boxes.moc"
