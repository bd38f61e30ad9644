#pragma once

#include <QComboBox>
#include <string>

namespace dk {

class Host;

// `Drive1`: the drop-down list of the drives, showing the drive of the working directory
// at start.
class DriveList : public QComboBox
{
    Q_OBJECT

public:
    explicit DriveList(Host& host, QWidget* parent = nullptr);

    // The selected drive, as the list shows it.
    std::string drive() const;

signals:
    // The user selected another drive.
    void changed();

private:
    Host& m_host;
};

} // namespace dk
