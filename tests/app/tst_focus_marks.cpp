// The focus mark on the directory list, the drive list and the check box: shown on the
// control that has the keyboard focus, and nothing of it while the control has none.
#include "app/main_window.h"
#include "tests/support/recording_host.h"
#include "tests/support/window_test.h"

#include "controls/focus_mark.h"

#include <QApplication>
#include <QPainter>
#include <QtTest>

using dk::FocusMark;
using dk::MainWindow;
using dk::test::RecordingHost;

class TestFocusMarks : public dk::test::WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void markShowsWhileTheControlHasTheFocus_data();
    void markShowsWhileTheControlHasTheFocus();
    void withoutTheFocusTheControlLooksAsWithoutAMark_data();
    void withoutTheFocusTheControlLooksAsWithoutAMark();

private:
    QWidget* control(const QString& name) const { return m_window->findChild<QWidget*>(name); }
    // The window as drawn, at one device pixel to a layout pixel.
    QImage picture() const
    {
        return m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    RecordingHost m_host;
};

void TestFocusMarks::init()
{
    QVERIFY2(enterFreshDirectory(), qPrintable(m_dir->errorString()));
    QVERIFY(m_dir->write("dunekite.ini", "/tmp\n"));
    QVERIFY(QDir().mkpath(QStringLiteral("roms")));
    QVERIFY(m_dir->write("GAME.SMC", "not a game\n"));
    m_host.reset();
    loadWindow(m_host);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestFocusMarks::cleanup()
{
    closeWindowAndDirectory();
}

void TestFocusMarks::markShowsWhileTheControlHasTheFocus_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Dir1") << "Dir1";
    QTest::newRow("Drive1") << "Drive1";
    QTest::newRow("Check1") << "Check1";
}

// Reached by Tab as a keyboard user reaches it: the control's edge is the mark's two rings,
// and the rest of the window is as before; gone again once Tab moves on.
void TestFocusMarks::markShowsWhileTheControlHasTheFocus()
{
    QFETCH(QString, name);
    QWidget* marked = control(name);
    control(QStringLiteral("file1"))->setFocus(Qt::TabFocusReason);
    const QImage before = picture();

    for (int tab = 0; tab < 8 && QApplication::focusWidget() != marked; ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), marked);
    const QImage focused = picture();
    const QRect edge = marked->geometry();
    for (const QPoint corner : {edge.topLeft(), edge.topRight(), edge.bottomLeft(),
                                edge.bottomRight(), QPoint(edge.center().x(), edge.top())})
        QCOMPARE(focused.pixelColor(corner), FocusMark::kOuter);
    const QRect inner = edge.adjusted(1, 1, -1, -1);
    for (const QPoint corner :
         {inner.topLeft(), inner.bottomRight(), QPoint(inner.left(), inner.center().y())})
        QCOMPARE(focused.pixelColor(corner), FocusMark::kInner);
    // Nothing outside the control changed.
    QImage outside = focused;
    QImage outsideBefore = before;
    for (QImage* image : {&outside, &outsideBefore}) {
        QPainter blank(image);
        blank.fillRect(edge, Qt::black);
        for (const char* other : {"file1", "Combo1"}) // their own focus look
            blank.fillRect(control(QLatin1String(other))->geometry(), Qt::black);
    }
    QCOMPARE(outside, outsideBefore);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!marked->hasFocus());
    QCOMPARE(picture().copy(edge), before.copy(edge));
}

void TestFocusMarks::withoutTheFocusTheControlLooksAsWithoutAMark_data()
{
    markShowsWhileTheControlHasTheFocus_data();
}

// A control that never had the focus, and one that lost it, draws exactly as it does with
// no mark attached at all.
void TestFocusMarks::withoutTheFocusTheControlLooksAsWithoutAMark()
{
    QFETCH(QString, name);
    QWidget* marked = control(name);
    control(QStringLiteral("file1"))->setFocus(Qt::TabFocusReason);
    const QImage never = marked->grab().toImage();
    marked->setFocus(Qt::TabFocusReason);
    QVERIFY(marked->grab().toImage() != never);
    control(QStringLiteral("file1"))->setFocus(Qt::TabFocusReason);
    const QImage lost = marked->grab().toImage();

    auto* mark = marked->findChild<FocusMark*>();
    QVERIFY(mark);
    delete mark;
    const QImage unmarked = marked->grab().toImage();
    QCOMPARE(never, unmarked);
    QCOMPARE(lost, unmarked);
}

QTEST_MAIN(TestFocusMarks)
#include "tst_focus_marks.moc"
