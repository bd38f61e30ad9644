#pragma once

#include "app/main_window.h"
#include "host/qt_host.h"

#include <QString>

class QWidget;

namespace dk::bench {

// DuneKite's window in this process, as a user's click reaches it: loaded in the working
// directory, shown, and with one of that directory's files selected. The click
// benchmarks time Sprite View clicks through it.
class ClickWindow
{
public:
    ClickWindow();

    // Loads and shows the window, waits for it to be exposed and selects the file named
    // `fileName` in `file1`. False when the window was not shown or the file not listed.
    bool showWithSelected(const QString& fileName);

    void tickPalette();
    void clickSpriteView();

private:
    QtHost m_host;
    MainWindow m_window;
};

} // namespace dk::bench
