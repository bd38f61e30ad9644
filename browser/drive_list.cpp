#include "drive_list.h"

#include "directory_text.h"
#include "host.h"
#include "paths.h"

namespace dk {

DriveList::DriveList(Host& host, QWidget* parent)
    : QComboBox(parent), m_host(host), m_drives(host.drives())
{
    for (const std::string& drive : m_drives)
        addItem(QString::fromLocal8Bit(drive.data(), static_cast<qsizetype>(drive.size())));
    m_shown = startIndex();
    setCurrentIndex(m_shown);
    // activated() comes from the user only; choosing the drive shown is no change.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index == m_shown)
            return;
        m_shown = index;
        emit changed();
    });
}

std::string DriveList::drive() const
{
    const int index = currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= m_drives.size())
        return {};
    return m_drives[static_cast<std::size_t>(index)];
}

// The drive that holds the working directory; the first when none does.
int DriveList::startIndex() const
{
    if (m_drives.empty())
        return -1;
    std::string workingDirectory;
    try {
        workingDirectory = m_host.currentDirectory();
    } catch (const HostError&) {
        return 0;
    }
    std::vector<std::string> roots;
    for (const std::string& drive : m_drives)
        roots.push_back(absoluteDirectory(m_host.driveRoot(drive), {}));
    const std::string volume = paths::volumeOf(workingDirectory, roots);
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (!volume.empty() && roots[i] == volume)
            return static_cast<int>(i);
    return 0;
}

} // namespace dk
