#include "file_browser.h"

#include "directory_list.h"
#include "drive_list.h"
#include "entry_box.h"
#include "file_list.h"
#include "filter_entries.h"
#include "host.h"

namespace dk {

namespace {

// The host's bytes for a text typed or chosen in the filter box.
std::string bytesOf(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

} // namespace

FileBrowser::FileBrowser(Host& host, DriveList& Drive1, DirectoryList& Dir1, FileList& file1,
                         EntryBox& Combo1)
    : m_host(host), m_Drive1(Drive1), m_Dir1(Dir1), m_file1(file1), m_Combo1(Combo1)
{
}

void FileBrowser::setAllFilesPattern()
{
    m_file1.setFileName("*.*");
}

void FileBrowser::appendFilterEntries()
{
    for (const char* entry : kFilterEntries)
        m_Combo1.appendEntry(QString::fromUtf8(entry));
}

void FileBrowser::onDrive1Change()
{
    startTypingAfresh();
    m_Dir1.setDrive(m_Drive1.drive());
}

void FileBrowser::onDir1Change()
{
    startTypingAfresh();
    m_file1.setPath(m_Dir1.path());
}

void FileBrowser::onFile1PathChange()
{
    startTypingAfresh();
    m_Dir1.setPath(m_file1.path());
}

void FileBrowser::onFile1DoubleClick()
{
    m_host.sendKeys("^p");
}

void FileBrowser::onCombo1Change()
{
    if (!m_typingBase)
        m_typingBase = m_file1.path();
    m_typing = true;
    m_file1.setFileName(bytesOf(m_Combo1.text()), *m_typingBase);
    m_typing = false;
}

void FileBrowser::onCombo1Click()
{
    startTypingAfresh();
    // The pattern field as it stands, trailing blanks included.
    m_file1.setFileName(bytesOf(m_Combo1.text().left(5)));
}

// The lists moved, or an entry was chosen, by something other than the typing itself.
// The moves a keystroke sets off are its own and keep the typing going.
void FileBrowser::startTypingAfresh()
{
    if (!m_typing)
        m_typingBase.reset();
}

} // namespace dk
