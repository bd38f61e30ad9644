#include "tests/support/window_test.h"

#include <QtTest>

namespace dk::test {

bool WindowTest::enterFreshDirectory()
{
    m_dir = std::make_unique<WorkingDirectory>();
    return m_dir->isValid();
}

void WindowTest::loadWindow(Host& host)
{
    m_window = std::make_unique<MainWindow>(host);
    m_window->load();
}

bool WindowTest::exposeWindow()
{
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

void WindowTest::closeWindowAndDirectory()
{
    m_window.reset();
    m_dir.reset();
}

void WindowTest::clickLabel(const QString& name)
{
    QTest::mouseClick(m_window->findChild<QWidget*>(name), Qt::LeftButton, {}, QPoint(3, 3));
}

} // namespace dk::test
