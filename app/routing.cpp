#include "app/main_window.h"

#include "browser/directory_list.h"
#include "browser/drive_list.h"
#include "browser/file_browser.h"
#include "browser/file_list.h"
#include "controls/entry_box.h"
#include "controls/hotspot.h"
#include "info/info_boxes.h"

#include <QCheckBox>
#include <QShortcut>

namespace dk {

namespace {

// The keys of a hotspot, anywhere in its window while the window is active: not while a
// modal box is open, which is then the active window. Held down, they click once.
QShortcut* keysOf(Hotspot* hotspot)
{
    auto* shortcut = new QShortcut(hotspot->window());
    shortcut->setKeys(hotspot->keys());
    shortcut->setAutoRepeat(false);
    return shortcut;
}

} // namespace

// Every handled event of the window, one row each. No other event has a handler; the
// window's activate event has none either, so coming back to the window re-reads nothing.
void MainWindow::routeEvents()
{
    connect(Drive1, &DriveList::chosen, this,
            [this](int index) { m_browser->onDrive1Chosen(index); });
    connect(Dir1, &DirectoryList::opened, this,
            [this](const std::string& directory) { m_browser->onDir1Opened(directory); });
    connect(file1, &FileList::fileDoubleClicked, this, [this] { m_browser->onFile1DoubleClick(); });
    connect(Combo1, &EntryBox::changed, this, [this] { m_browser->onCombo1Change(); });
    connect(Combo1, &EntryBox::clicked, this, [this] { m_browser->onCombo1Click(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { m_launcher->onCheck1Click(); });
    connect(sv, &Hotspot::clicked, this, [this] { m_launcher->onSvClick(); });
    connect(bg, &Hotspot::clicked, this, [this] { m_launcher->onBgClick(); });
    connect(tv, &Hotspot::clicked, this, [this] { m_launcher->onTvClick(); });
    connect(save, &Hotspot::clicked, this, [this] { m_browser->onSaveClick(SaveStateDir); });
    connect(about, &Hotspot::clicked, this, [this] { showAboutBox(m_host); });
    connect(help, &Hotspot::clicked, this, [this] { showHelpBox(m_host); });
    // The hotspots' keys click them: each runs its hotspot's handler and nothing else.
    connect(keysOf(sv), &QShortcut::activated, sv, &Hotspot::clicked);
    connect(keysOf(bg), &QShortcut::activated, bg, &Hotspot::clicked);
    connect(keysOf(tv), &QShortcut::activated, tv, &Hotspot::clicked);
    connect(keysOf(save), &QShortcut::activated, save, &Hotspot::clicked);
    connect(keysOf(about), &QShortcut::activated, about, &Hotspot::clicked);
    connect(keysOf(help), &QShortcut::activated, help, &Hotspot::clicked);
}

} // namespace dk
