#pragma once

#include <QListView>
#include <map>
#include <string>

namespace dk {

class DirectoryListModel;
class Host;

// `Dir1`: the chain from the root down to the current directory, then its subdirectories.
// A double click or Enter on an entry opens it; a single click only selects it.
class DirectoryList : public QListView
{
    Q_OBJECT

public:
    explicit DirectoryList(Host& host, QWidget* parent = nullptr);

    std::string path() const;

    // Shows the directory; a path that is empty, relative or no existing directory moves
    // nothing. Raises changed() only when the path differs from the one shown.
    void setPath(const std::string& path);

    // Shows the directory last shown on the drive named by a drive list text during this
    // run (or its nearest ancestor that still exists), otherwise the drive's root.
    void setDrive(const std::string& driveText);

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool canShow(const std::string& directory) const;
    void show(const std::string& directory);
    void open(const QModelIndex& index);
    std::string volumeOf(const std::string& directory) const;

    Host& m_host;
    DirectoryListModel* m_model;
    std::string m_path;
    std::map<std::string, std::string> m_lastShown; // by the root of its volume
};

} // namespace dk
