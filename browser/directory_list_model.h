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
        int level = 0;     // steps down from the root
        bool open = false;
    };

    // The most steps in a row is drawn: the current directory's subdirectories stand at most
    // this far in, however deep it lies, so that their names and the current one's stay in
    // the list's width. Directories above are drawn as many steps further out, none beyond
    // the left edge; a tree of no more than this many levels is drawn as it is.
    static constexpr int kMostSteps = 8;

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
    int m_stepsLeftOut = 0; // of every row, for a directory deeper than kMostSteps allows
    QPixmap m_open;
    QPixmap m_closed;
};

} // namespace dk
