#pragma once

#include "app/main_window.h"
#include "host/host.h"
#include "tests/support/working_directory.h"

#include <QObject>

#include <memory>

namespace dk::test {

// What the window's tests share, each test afresh: a working directory of its own, where
// the test writes its files and the window reads dunekite.ini, and the window on the
// test's host (KeePassXC's tests/gui/GuiTestBase.h). The test's init() and cleanup() call
// these in order; a step that fails returns false, for the caller's QVERIFY.
class WindowTest : public QObject
{
protected:
    // Makes and enters the directory; false when it cannot be (m_dir says why).
    bool enterFreshDirectory();
    // The window on `host`, loaded as the program loads it.
    void loadWindow(Host& host);
    // Shows the window and waits for it to be exposed; false when it is not.
    bool exposeWindow();
    // The window closed, then the directory left and removed.
    void closeWindowAndDirectory();
    // A click on the window's label of that name, near its corner, as a user clicks it.
    void clickLabel(const QString& name);

    std::unique_ptr<WorkingDirectory> m_dir;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace dk::test
