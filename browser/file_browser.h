#pragma once

#include <optional>
#include <string>

namespace dk {

class DirectoryList;
class DriveList;
class EntryBox;
class FileList;
class Host;

// The handlers that keep the drive, directory and file lists and the filter box in step.
// Each is one step; chains end because a list given the path it already shows raises
// nothing.
class FileBrowser
{
public:
    FileBrowser(Host& host, DriveList& Drive1, DirectoryList& Dir1, FileList& file1,
                EntryBox& Combo1);

    // The browser's two steps of the load sequence.
    void setAllFilesPattern();
    void appendFilterEntries();

    void onDrive1Change();
    void onDir1Change();
    void onFile1PathChange();
    void onFile1DoubleClick();
    void onCombo1Change();
    void onCombo1Click();

    // The next edit of the filter box begins a new typing: Save Dir calls it, as the
    // other handlers here do themselves.
    void startTypingAfresh();

private:
    Host& m_host;
    DriveList& m_Drive1;
    DirectoryList& m_Dir1;
    FileList& m_file1;
    EntryBox& m_Combo1;
    // Where the file list stood when the typing in the filter box began: a relative
    // directory part of every text typed since is taken from here, so that typing
    // "../*.*" key by key ends where pasting it does. Empty before the typing begins.
    std::optional<std::string> m_typingBase;
    bool m_typing = false; // a keystroke's own chain is running
};

} // namespace dk
