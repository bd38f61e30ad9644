#pragma once

#include "browser/name_table.h"
#include "browser/wildcard.h"

#include <QAbstractListModel>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dk {

// The rows of the file list: the names of the directory read last that the pattern lets
// through. Names stay the host's bytes; only the rows on screen are turned into text.
class FileListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // A directory newly read, shown through the matcher.
    void setNames(NameTable names, const wildcard::Matcher& matcher);
    // The same names through another matcher: no directory is read.
    void setMatcher(const wildcard::Matcher& matcher);

    std::string_view nameAt(int row) const;

    // Bytes held for the names and rows, for the memory figures.
    std::size_t capacityBytes() const;

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void filter(const wildcard::Matcher& matcher);
    std::size_t shownCount() const { return m_allShown ? m_names.size() : m_rows.size(); }

    NameTable m_names;
    bool m_allShown = true;            // every name is a row, in order
    std::vector<std::uint32_t> m_rows; // otherwise: the names shown, by position
};

} // namespace dk
