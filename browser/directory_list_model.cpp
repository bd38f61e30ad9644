#include "browser/directory_list_model.h"

#include "browser/folder_icons.h"
#include "browser/name_table.h"
#include "browser/row_delegates.h"
#include "host/paths.h"

#include <algorithm>

namespace dk {

DirectoryListModel::DirectoryListModel(QObject* parent)
    : QAbstractListModel(parent), m_open(drawFolder(true)), m_closed(drawFolder(false))
{
}

void DirectoryListModel::show(const std::string& directory, std::vector<std::string> subdirectories)
{
    beginResetModel();
    m_entries.clear();
    int level = 0;
    for (const std::string& link : paths::chain(directory))
        m_entries.push_back({link, paths::lastComponent(link), level++, true});
    m_chainLength = level;
    // A chain of 10 leaves out 2 steps: subdirectories at level 10 are drawn at 8, the current
    // directory at 7, and the root is held at 0 by the clamp in data().
    m_stepsLeftOut = std::max(0, level - kMostSteps);
    const NameTable sorted(std::move(subdirectories));
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // The table gives a view into its own storage, which ends with this call, so the entry
        // needs its own string.
        const std::string name(sorted[i]);
        m_entries.push_back({paths::join(directory, name), name, level, false});
    }
    endResetModel();
}

int DirectoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant DirectoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Entry& shown = entry(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromUtf8(shown.label.data(), static_cast<qsizetype>(shown.label.size()));
    case Qt::DecorationRole:
        return shown.open ? m_open : m_closed;
    case IndentedRowDelegate::kIndentRole:
        return std::max(0, shown.level - m_stepsLeftOut);
    default:
        return {};
    }
}

Qt::ItemFlags DirectoryListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace dk
