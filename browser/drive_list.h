#pragma once

#include <QComboBox>
#include <string>
#include <vector>

namespace dk {

class Host;

// `Drive1`: the drop-down list of the drives, showing the drive of the working directory
// at start.
class DriveList : public QComboBox
{
    Q_OBJECT

public:
    explicit DriveList(Host& host, QWidget* parent = nullptr);

    // The selected drive, as the list shows it (the host's bytes).
    std::string drive() const;

signals:
    // The user selected another drive than the one shown.
    void changed();

private:
    int startIndex() const;

    Host& m_host;
    std::vector<std::string> m_drives;
    int m_shown = -1;
};

} // namespace dk
