#pragma once

#include <QListView>
#include <string>

namespace dk {

class Host;

// `Dir1`: the chain from the root down to the current directory, then its subdirectories.
class DirectoryList : public QListView
{
    Q_OBJECT

public:
    explicit DirectoryList(Host& host, QWidget* parent = nullptr);

    std::string path() const;

    // Shows the directory; a path that cannot be shown moves nothing. Raises changed()
    // only when the path differs from the one shown.
    void setPath(const std::string& path);

    // Shows the directory last shown on the drive named by a drive list text during this
    // run, otherwise the drive's root.
    void setDrive(const std::string& driveText);

signals:
    void changed();

private:
    Host& m_host;
};

} // namespace dk
