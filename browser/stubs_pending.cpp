// Minimal stand-ins until the list controls are built out.
#include "directory_list.h"
#include "drive_list.h"
#include "file_browser.h"
#include "file_list.h"
#include "filter_entries.h"

#include "entry_box.h"
#include "host.h"

namespace dk {

DriveList::DriveList(Host& host, QWidget* parent) : QComboBox(parent), m_host(host) {}
// Converted to UTF-8; empty while no entry is current.
std::string DriveList::drive() const { return currentText().toStdString(); }

DirectoryList::DirectoryList(Host& host, QWidget* parent) : QListView(parent), m_host(host) {}
std::string DirectoryList::path() const { return {}; }
void DirectoryList::setPath(const std::string&) {}
void DirectoryList::setDrive(const std::string&) {}

FileList::FileList(Host& host, QWidget* parent) : QListView(parent), m_host(host) {}
std::string FileList::path() const { return {}; }
void FileList::setPath(const std::string&) {}
std::string FileList::pattern() const { return {}; }
void FileList::setFileName(const std::string&) {}
std::string FileList::fileName() const { return {}; }

// The three lists are widgets, which cannot be copied, so the members refer to the caller's own
// objects and those must outlive this one.
FileBrowser::FileBrowser(Host& host, DriveList& Drive1, DirectoryList& Dir1, FileList& file1,
                         EntryBox& Combo1)
    : m_host(host), m_Drive1(Drive1), m_Dir1(Dir1), m_file1(file1), m_Combo1(Combo1)
{
}
// To wildcard::Matcher "*.*" also counts as "*", its ".*" being optional at the end, so there it
// takes names without a dot too.
void FileBrowser::setAllFilesPattern() { m_file1.setFileName("*.*"); }
void FileBrowser::appendFilterEntries()
{
    // Entries go in by array order and nothing is cleared here first; each must be null-terminated
    // UTF-8, as fromUtf8() finds the length itself.
    for (const char* entry : kFilterEntries)
        m_Combo1.appendEntry(QString::fromUtf8(entry));
}
void FileBrowser::onDrive1Change() {}
void FileBrowser::onDir1Change() {}
void FileBrowser::onFile1PathChange() {}
void FileBrowser::onFile1DoubleClick() {}
void FileBrowser::onCombo1Change() {}
void FileBrowser::onCombo1Click() {}

} // namespace dk
