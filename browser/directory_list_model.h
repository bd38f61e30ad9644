#pragma once

#include <QAbstractListModel>
#include <QPixmap>
#include <string>
#include <vector>

namespace dk {

// The rows of the directory list: the chain from the root down to the current
// directory, open and each a step further in, then the current directory's
// subdirectories, closed and one more step in.
class DirectoryListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    struct Entry
    {
        std::string path;  // the directory, as the host's bytes
        std::string label; // what the row shows: the last component, or the root
        int level = 0;     // steps in from the left
        bool open = false;
    };

    explicit DirectoryListModel(QObject* parent = nullptr);

    // The chain down to the directory and the names of its subdirectories, unsorted.
    void show(const std::string& directory, std::vector<std::string> subdirectories);

    const Entry& entry(int row) const { return m_entries[static_cast<std::size_t>(row)]; }
    // The row of the current directory: the last of the chain.
    int currentRow() const { return m_chainLength - 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<Entry> m_entries;
    int m_chainLength = 0;
    QPixmap m_open;
    QPixmap m_closed;
};

} // namespace dk
