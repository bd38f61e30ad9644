#pragma once

#include <QComboBox>
#include <string>
#include <vector>

namespace dk {

// `Drive1`: the drop-down list of the drives it is given. Reports the entry the user
// chooses; which drive that moves to is the browser's decision.
class DriveList : public QComboBox
{
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    // The drives, as the host's bytes, and the one shown (-1: none).
    void showDrives(const std::vector<std::string>& drives, int shown);

    // The selected drive, as the list shows it (the host's bytes).
    std::string drive() const;

signals:
    // The user chose an entry, the one shown or another.
    void chosen(int index);

private:
    std::vector<std::string> m_drives;
};

} // namespace dk
