#include "browser/file_list_model.h"

namespace dk {

void FileListModel::setNames(NameTable names, const wildcard::Matcher& matcher)
{
    beginResetModel();
    m_names = std::move(names);
    filter(matcher);
    endResetModel();
}

void FileListModel::setMatcher(const wildcard::Matcher& matcher)
{
    beginResetModel();
    filter(matcher);
    endResetModel();
}

void FileListModel::filter(const wildcard::Matcher& matcher)
{
    m_rows.clear();
    m_allShown = matcher.matchesEverything();
    if (m_allShown) {
        m_rows.shrink_to_fit();
        return;
    }
    m_names.collectMatches(matcher, m_rows);
}

std::string_view FileListModel::nameAt(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= shownCount())
        return {};
    const auto at = static_cast<std::size_t>(row);
    return m_names[m_allShown ? at : m_rows[at]];
}

std::size_t FileListModel::capacityBytes() const
{
    return m_names.capacityBytes() + m_rows.capacity() * sizeof(std::uint32_t);
}

// The view asks for an index of every row when it lays the rows out; this spares it the
// generic checks of QAbstractListModel.
QModelIndex FileListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || parent.isValid() || row < 0 || static_cast<std::size_t>(row) >= shownCount())
        return {};
    return createIndex(row, 0);
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return static_cast<int>(shownCount());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // Bytes that are no valid text show as replacement characters; the bytes themselves
    // stay as they are for fileName().
    const std::string_view name = nameAt(index.row());
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace dk
