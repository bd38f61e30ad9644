#pragma once

#include "browser/browser_state.h"

#include <memory>
#include <string>

namespace dk {

class DirectoryList;
class DriveList;
class EntryBox;
class FileList;
class Host;

// The drive, directory and file lists and the filter box kept in step: each user action
// goes to the browser's state, and each list is then given what it must show.
class FileBrowser
{
public:
    // The lists open where the state opens them.
    FileBrowser(Host& host, DriveList& Drive1, DirectoryList& Dir1, FileList& file1,
                EntryBox& Combo1);
    ~FileBrowser();

    // The browser's two steps of the load sequence.
    void setAllFilesPattern();
    void appendFilterEntries();

    void onDrive1Chosen(int index);
    void onDir1Opened(const std::string& directory);
    void onFile1DoubleClick();
    void onCombo1Change();
    void onCombo1Click();
    void onSaveClick(const std::string& SaveStateDir);

    // A folder named from outside the lists: all three lists move there as if the user
    // had chosen them, and the file of that name, when the file list shows it, is
    // selected; an empty name selects nothing.
    void open(const std::string& folder, const std::string& fileName);

private:
    void show(const BrowserUpdate& update);

    Host& m_host;
    BrowserState m_state;
    DriveList& m_Drive1;
    DirectoryList& m_Dir1;
    FileList& m_file1;
    EntryBox& m_Combo1;
};

} // namespace dk
