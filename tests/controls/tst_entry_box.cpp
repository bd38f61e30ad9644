#include "controls/entry_box.h"
#include "tests/support/driving.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using dk::EntryBox;

// The editable combo box behind the filter box and the slot list.
class TestEntryBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void appendingPicksNothingAndKeepsTheText();
    void everyKeystrokeIsAnEditAndNothingCompletes();
    void choosingIsAClickAndNoEdit();
    void aChosenEntryShowsItsTextFromTheStart();
    void typingAnEntrysTextPicksNoEntry();
    void aBoxMadeWithItsFontIsOneGivenItAfterwards();

private:
    std::unique_ptr<EntryBox> m_box;
};

void TestEntryBox::init()
{
    m_box = std::make_unique<EntryBox>();
    m_box->setText(QStringLiteral("ZST"));
    for (const char* entry : {"ZST", "ZS1", "*.fig - Snes Rom Files", "*.fig"})
        m_box->appendEntry(QString::fromLatin1(entry));
    m_box->show();
    QApplication::setActiveWindow(m_box.get());
    QVERIFY(QTest::qWaitForWindowActive(m_box.get()));
}

void TestEntryBox::cleanup()
{
    m_box.reset();
}

void TestEntryBox::appendingPicksNothingAndKeepsTheText()
{
    QCOMPARE(m_box->count(), 4);
    QCOMPARE(m_box->position(), -1);
    QCOMPARE(m_box->currentIndex(), -1);
    QCOMPARE(m_box->text(), QStringLiteral("ZST"));
}

void TestEntryBox::everyKeystrokeIsAnEditAndNothingCompletes()
{
    QSignalSpy edits(m_box.get(), &EntryBox::changed);
    QSignalSpy clicks(m_box.get(), &EntryBox::clicked);
    m_box->lineEdit()->selectAll();
    QTest::keyClicks(m_box->lineEdit(), "*.f");
    QCOMPARE(edits.count(), 3);
    QCOMPARE(m_box->text(), QStringLiteral("*.f"));
    QTest::keyClick(m_box->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_box->text(), QStringLiteral("*.f"));
    QCOMPARE(m_box->count(), 4);
    QCOMPARE(clicks.count(), 0);
}

void TestEntryBox::choosingIsAClickAndNoEdit()
{
    QSignalSpy edits(m_box.get(), &EntryBox::changed);
    QSignalSpy clicks(m_box.get(), &EntryBox::clicked);
    QVERIFY(dk::test::chooseEntry(m_box.get(), 2));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(edits.count(), 0);
    QCOMPARE(m_box->position(), 2);
    QCOMPARE(m_box->text(), QStringLiteral("*.fig - Snes Rom Files"));
}

void TestEntryBox::aChosenEntryShowsItsTextFromTheStart()
{
    // As narrow as the filter box, so that a long entry does not fit.
    m_box->setFixedWidth(120);
    m_box->appendEntry(QStringLiteral("*.zs? - Zsnes SaveStates, a description too long to fit"));
    QVERIFY(dk::test::chooseEntry(m_box.get(), 4));
    QLineEdit* edit = m_box->lineEdit();
    QVERIFY(edit->fontMetrics().horizontalAdvance(edit->text()) > edit->width());
    QCOMPARE(edit->cursorPosition(), 0);
    // Scrolled to the start: the cursor, before the first character, stands at the left.
    const int cursorX = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    QVERIFY2(cursorX < edit->contentsRect().left() + 8, qPrintable(QString::number(cursorX)));
}

void TestEntryBox::typingAnEntrysTextPicksNoEntry()
{
    QVERIFY(dk::test::chooseEntry(m_box.get(), 2));
    QSignalSpy clicks(m_box.get(), &EntryBox::clicked);
    m_box->lineEdit()->selectAll();
    QTest::keyClicks(m_box->lineEdit(), "ZS1");
    QCOMPARE(m_box->position(), -1);
    QTest::keyClick(m_box->lineEdit(), Qt::Key_Return);
    m_box->clearFocus();
    QCOMPARE(m_box->position(), -1);
    QCOMPARE(clicks.count(), 0);
}

// The font given as the box is made spares the edit field a layout in the inherited font;
// the box must end up as one given the font afterwards, down to its drop-down list.
void TestEntryBox::aBoxMadeWithItsFontIsOneGivenItAfterwards()
{
    QWidget window;
    QFont windowFont(QStringLiteral("Monospace"), 6);
    windowFont.setBold(true); // the boxes take the window's weight
    window.setFont(windowFont);
    const QFont given(QStringLiteral("Sans Serif"), 8);

    auto* madeWith = new EntryBox(given, &window);
    auto* givenAfter = new EntryBox(&window);
    givenAfter->setFont(given);
    for (EntryBox* box : {madeWith, givenAfter})
        for (int entry = 0; entry < 30; ++entry)
            box->appendEntry(QString::number(entry));

    QCOMPARE(madeWith->font(), givenAfter->font());
    QVERIFY(madeWith->font().bold());
    QCOMPARE(madeWith->lineEdit()->font(), givenAfter->lineEdit()->font());
    QCOMPARE(madeWith->view()->font(), givenAfter->view()->font());
    // A long list scrolls.
    QCOMPARE(madeWith->view()->verticalScrollBarPolicy(),
             givenAfter->view()->verticalScrollBarPolicy());
    QVERIFY(madeWith->view()->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
}

QTEST_MAIN(TestEntryBox)
#include "tst_entry_box.moc"
