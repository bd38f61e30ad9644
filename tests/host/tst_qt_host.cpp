#include "host/qt_host.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// The real host's Qt services: the message box, the key sending and the window height.
class TestQtHost : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void messageBox_data();
    void messageBox();
    void aLongPathKeepsTheBoxOnTheScreen();
    void sendKeysQueuesCtrlPToTheFocusedWidget();

private:
    dk::QtHost m_host;
};

void TestQtHost::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestQtHost::messageBox_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<int>("icon");
    QTest::newRow("no title, style 0")
        << 0 << QString() << "DuneKite Larkspan Edition" << int(QMessageBox::NoIcon);
    QTest::newRow("style 32 with title") << 32 << "About DuneKite"
                                         << "About DuneKite" << int(QMessageBox::Question);
}

void TestQtHost::messageBox()
{
    QFETCH(int, style);
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    QFETCH(int, icon);

    QString seenTitle, seenText;
    int seenIcon = -1;
    int buttons = 0;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        modal = box->windowModality() == Qt::ApplicationModal;
        box->button(QMessageBox::Ok)->click();
    });
    m_host.messageBox("line one  \nline two", static_cast<dk::MessageBoxStyle>(style),
                      title.toStdString());
    QCOMPARE(seenTitle, shownTitle);
    QCOMPARE(seenText, QStringLiteral("line one  \nline two"));
    QCOMPARE(seenIcon, icon);
    QCOMPARE(buttons, 1);
    QVERIFY(modal);
}

// A path of 5,000 bytes, as a deep folder gives: the box wraps it and keeps its
// beginning and end, instead of growing as wide as the screen and cutting it there.
void TestQtHost::aLongPathKeepsTheBoxOnTheScreen()
{
    QString path;
    for (int i = 0; i < 51; ++i)
        path += "/" + QString(98, QChar('a' + i % 26));
    path += "/LAST GAME.SMC";
    QVERIFY(path.toUtf8().size() > 5000);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect seen;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = box->frameGeometry();
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    m_host.messageBox("DuneKite cannot open \"" + path.toStdString() + "\":\nNo such file",
                      dk::MessageBoxStyle::Ok, "");
    QVERIFY2(
        seen.width() <= screen.width() * 3 / 4,
        qPrintable(QString("%1 px wide on a screen of %2").arg(seen.width()).arg(screen.width())));
    QVERIFY2(seen.height() <= screen.height(),
             qPrintable(
                 QString("%1 px high on a screen of %2").arg(seen.height()).arg(screen.height())));
    shown.remove(QChar(0x200B));
    QVERIFY2(shown.startsWith("DuneKite cannot open \"" + path.left(100)), qPrintable(shown));
    QVERIFY2(shown.contains("/LAST GAME.SMC\":\nNo such file"), qPrintable(shown));
}

void TestQtHost::sendKeysQueuesCtrlPToTheFocusedWidget()
{
    QLineEdit edit;
    edit.show();
    QApplication::setActiveWindow(&edit);
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();

    struct KeyCatcher : QObject
    {
        QList<QPair<int, Qt::KeyboardModifiers>> presses;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress) {
                auto* key = static_cast<QKeyEvent*>(event);
                presses.append({key->key(), key->modifiers()});
            }
            return false;
        }
    } catcher;
    edit.installEventFilter(&catcher);

    m_host.sendKeys("^p");
    QVERIFY(catcher.presses.isEmpty()); // queued, not delivered inside the call
    QTRY_COMPARE(catcher.presses.size(), 1);
    QCOMPARE(catcher.presses.front().first, int(Qt::Key_P));
    QCOMPARE(catcher.presses.front().second, Qt::ControlModifier);
}

QTEST_MAIN(TestQtHost)
#include "tst_qt_host.moc"
