#pragma once

#include "launcher/tool_launcher.h"

#include <QPixmap>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;

namespace dk {

class DirectoryList;
class DriveList;
class EntryBox;
class FileBrowser;
class FileList;
class Host;
class Hotspot;

// `Main`: DuneKite's one window. A fixed picture with painted labels, invisible hotspots
// over them, the file browser's controls and the palette option; it owns the
// window-level values and routes every handled event to its subsystem's handler.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(Host& host, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load sequence: runs once, before the window is first shown. Given the program's
    // arguments, the first is a path to open (start_setup.h).
    void load(const std::vector<std::string>& arguments = {});

    // The host's short (8.3) form of FileName; empty text when the host gives none.
    std::string GetShortFileName(std::string FileName);

    const std::string& saveStateDir() const { return SaveStateDir; }
    const ToolValues& toolValues() const { return m_toolValues; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A file or folder dropped from a file manager opens as a path given at start does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setUpWindow();
    void createControls();
    void placeControls();
    void setLooks();
    void describeControls();
    void setTabOrder();
    void createHandlers();
    void routeEvents();
    void acceptDrops();

    Host& m_host;
    QPixmap m_background; // loaded at the first paint, for the screen's density
    bool m_shown = false; // painted once

    FileList* file1 = nullptr;
    DirectoryList* Dir1 = nullptr;
    EntryBox* Combo1 = nullptr;
    DriveList* Drive1 = nullptr;
    QCheckBox* Check1 = nullptr;
    EntryBox* SaveNumber = nullptr;
    Hotspot* sv = nullptr;
    Hotspot* bg = nullptr;
    Hotspot* save = nullptr;
    Hotspot* tv = nullptr;
    Hotspot* help = nullptr;
    Hotspot* about = nullptr;

    std::string SaveStateDir;
    ToolValues m_toolValues;

    std::unique_ptr<FileBrowser> m_browser;
    std::unique_ptr<ToolLauncher> m_launcher;
};

} // namespace dk
