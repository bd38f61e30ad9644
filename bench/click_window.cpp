/*
 * Drives the main window as a user would, finding widgets by object name and acting on them;
 * showWithSelected comes before the other two calls.
 */
#include "click_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QTest>

namespace dk::bench {

// m_host is declared ahead of m_window, so it exists before the window is built from it and
// outlives it.
ClickWindow::ClickWindow() : m_window(m_host) {}

bool ClickWindow::showWithSelected(const QString& fileName)
{
    m_window.load();
    m_window.show();
    if (!QTest::qWaitForWindowExposed(&m_window))
        return false;
    auto* files = m_window.findChild<QAbstractItemView*>(QStringLiteral("file1"));
    // With its default arguments match() stops at the first row whose text starts with fileName,
    // ignoring case.
    const QModelIndexList matches = files->model()->match(files->model()->index(0, 0),
                                                          Qt::DisplayRole, fileName);
    if (matches.isEmpty())
        return false;
    files->setCurrentIndex(matches.first());
    return true;
}

void ClickWindow::tickPalette()
{
    m_window.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
}

void ClickWindow::clickSpriteView()
{
    QTest::mouseClick(m_window.findChild<QWidget*>(QStringLiteral("sv")), Qt::LeftButton, {},
                      QPoint(3, 3));
}

} // namespace dk::bench
