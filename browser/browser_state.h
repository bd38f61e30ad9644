#pragma once

#include "host/host.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dk {

// The events that run one of the browser's handlers.
enum class BrowserEvent {
    Drive1Change,
    Dir1Change,
    File1PathChange,
    File1DoubleClick,
    Combo1Change,
    Combo1Click,
};

// What every list must show once an operation is over, and the handlers it ran in order.
struct BrowserUpdate
{
    std::string Dir1;       // the path `Dir1` shows
    std::string file1;      // the path `file1` shows
    std::string pattern;    // the pattern of `file1`
    bool Dir1Moved = false; // `Dir1` must show its path: a new one, or the same afresh
    bool file1Moved = false;
    bool patternChanged = false;
    std::string keys; // keystrokes to send to the focused window, if any
    std::vector<BrowserEvent> events;
};

// The file browser's state and decisions, without widgets: the drive shown, each list's
// path, the directory last shown on each volume, the pattern and the typing in the filter
// box. Each operation is a user action or another part's request; it runs the handlers
// it sets off, one inside the other, and a chain ends when a list is given the path it
// already shows.
class BrowserState
{
public:
    // Both lists on the working directory, the drive list on the drive that holds it (the
    // first drive when none does), the pattern "*.*". The drives are read here once.
    explicit BrowserState(ListServices& services);

    const std::vector<std::string>& drives() const { return m_drives; }
    // The entry the drive list shows; -1 when there are no drives.
    int drive() const { return m_drive; }
    const std::string& Dir1() const { return m_Dir1; }
    const std::string& file1() const { return m_file1; }
    const std::string& pattern() const { return m_pattern; }

    // The user selects an entry of the drive list; the drive shown already is no change.
    BrowserUpdate selectDrive(int index);
    // The user opens a directory of the directory list. One that is gone shows the nearest
    // directory above it that is still there (afresh when it is the one shown).
    BrowserUpdate openDirectory(const std::string& directory);
    // Another part sets the path of `Dir1`.
    BrowserUpdate setDir1Path(const std::string& path);
    // The load sequence's file-name setting of `file1`.
    BrowserUpdate setFileName(const std::string& setting);
    // The Change event of `Combo1`: the whole edited text, as the host's bytes.
    BrowserUpdate onCombo1Change(const std::string& text);
    // The Click event of `Combo1`: the text of the entry chosen, as the host's bytes.
    BrowserUpdate onCombo1Click(const std::string& text);
    BrowserUpdate onFile1DoubleClick();
    // The Click event of `save`: `Dir1` goes to SaveStateDir, a relative one taken from the
    // working directory.
    BrowserUpdate onSaveClick(const std::string& SaveStateDir);
    // A folder named from outside the lists (a path given at start, a drop): the drive
    // list moves to its volume and the directory list to the folder, as if the user had
    // chosen each; the handlers run as for the user's own choices.
    BrowserUpdate openFolder(const std::string& folder);

    // A drive's root is always a place to be, even when the drive is not ready: it then
    // shows no entries. Any other directory must exist.
    bool canShow(const std::string& directory) const;

private:
    BrowserUpdate outcome(BrowserUpdate update) const;
    void moveDir1(const std::string& path, BrowserUpdate& update);
    void moveFile1(const std::string& path, BrowserUpdate& update);
    void applyFileName(const std::string& setting, const std::string& relativeTo,
                       BrowserUpdate& update);
    void onDrive1Change(BrowserUpdate& update);
    void onDir1Change(BrowserUpdate& update);
    void onFile1PathChange(BrowserUpdate& update);
    void remember(const std::string& directory);
    std::string nearestShownAbove(const std::string& directory) const;
    void startTypingAfresh();

    ListServices& m_services;
    std::vector<std::string> m_drives;
    std::vector<std::string> m_roots; // of m_drives, in the form the lists show
    int m_drive = -1;
    std::string m_Dir1;
    std::string m_file1;
    std::string m_pattern = "*.*";
    std::map<std::string, std::string> m_lastShown; // by the root of its volume
    // Where the file list stood when the typing in the filter box began: a relative
    // directory part of every text typed since is taken from here, so that typing
    // "../*.*" key by key ends where pasting it does. Empty before the typing begins.
    std::optional<std::string> m_typingBase;
    bool m_typing = false; // a keystroke's own chain is running
};

} // namespace dk
