#include "browser/drive_list.h"

namespace dk {

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    // activated() comes from the user only.
    connect(this, &QComboBox::activated, this, &DriveList::chosen);
}

void DriveList::showDrives(const std::vector<std::string>& drives, int shown)
{
    m_drives = drives;
    clear();
    for (const std::string& drive : m_drives)
        addItem(QString::fromUtf8(drive.data(), static_cast<qsizetype>(drive.size())));
    setCurrentIndex(shown);
}

std::string DriveList::drive() const
{
    const int index = currentIndex();
    // With nothing selected the index is -1, which gives an empty string.
    if (index < 0 || static_cast<std::size_t>(index) >= m_drives.size())
        return {};
    return m_drives[static_cast<std::size_t>(index)];
}

} // namespace dk
