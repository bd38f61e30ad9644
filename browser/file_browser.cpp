#include "browser/file_browser.h"

#include "browser/directory_list.h"
#include "browser/directory_text.h"
#include "browser/drive_list.h"
#include "browser/file_list.h"
#include "browser/filter_entries.h"
#include "controls/entry_box.h"
#include "host/host.h"

namespace dk {

namespace {

// The host's bytes for a text typed or chosen in the filter box: names are UTF-8 inside
// DuneKite on every host.
std::string bytesOf(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

FileBrowser::FileBrowser(Host& host, DriveList& Drive1, DirectoryList& Dir1, FileList& file1,
                         EntryBox& Combo1)
    : m_host(host), m_state(host), m_Drive1(Drive1), m_Dir1(Dir1), m_file1(file1), m_Combo1(Combo1)
{
    m_Drive1.showDrives(m_state.drives(), m_state.drive());
    if (!m_state.Dir1().empty())
        m_Dir1.showDirectory(m_state.Dir1());
    m_file1.showFiles(m_state.file1(), m_state.pattern());
}

FileBrowser::~FileBrowser() = default;

void FileBrowser::setAllFilesPattern()
{
    show(m_state.setFileName("*.*"));
}

void FileBrowser::appendFilterEntries()
{
    for (const char* entry : kFilterEntries)
        m_Combo1.appendEntry(QString::fromUtf8(entry));
}

void FileBrowser::onDrive1Chosen(int index)
{
    show(m_state.selectDrive(index));
}

void FileBrowser::onDir1Opened(const std::string& directory)
{
    show(m_state.openDirectory(directory));
}

void FileBrowser::onFile1DoubleClick()
{
    show(m_state.onFile1DoubleClick());
}

void FileBrowser::onCombo1Change()
{
    show(m_state.onCombo1Change(bytesOf(m_Combo1.text())));
}

void FileBrowser::onCombo1Click()
{
    // Entries are ASCII, so the first five characters are the first five bytes.
    show(m_state.onCombo1Click(bytesOf(m_Combo1.text())));
}

void FileBrowser::onSaveClick(const std::string& SaveStateDir)
{
    show(m_state.onSaveClick(SaveStateDir));
}

void FileBrowser::open(const std::string& folder, const std::string& fileName)
{
    show(m_state.openFolder(folder));
    m_Drive1.setCurrentIndex(m_state.drive());
    // The folder may be gone by now: a name is only looked for where it was meant.
    const bool arrived = m_state.file1() == absoluteDirectory(folder, {});
    m_file1.selectFile(arrived ? fileName : std::string());
}

void FileBrowser::show(const BrowserUpdate& update)
{
    if (update.Dir1Moved)
        m_Dir1.showDirectory(update.Dir1);
    if (update.file1Moved || update.patternChanged)
        m_file1.showFiles(update.file1, update.pattern);
    if (!update.keys.empty())
        m_host.sendKeys(update.keys);
}

} // namespace dk
