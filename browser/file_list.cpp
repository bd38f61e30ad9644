#include "file_list.h"

#include "file_list_model.h"
#include "host.h"
#include "row_delegates.h"

namespace dk {

FileList::FileList(Host& host, QWidget* parent)
    : QListView(parent), m_host(host), m_model(new FileListModel(this))
{
    setModel(m_model);
    setItemDelegate(new RowDelegate(this));
    // One row height for all: laying out and painting 100,000 rows then costs a few
    // milliseconds instead of measuring every name.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit fileDoubleClicked();
    });
}

std::string FileList::path() const
{
    return m_path;
}

std::string FileList::pattern() const
{
    return m_pattern;
}

void FileList::showFiles(const std::string& directory, const std::string& pattern)
{
    const bool newPattern = pattern != m_pattern;
    if (newPattern) {
        m_pattern = pattern;
        m_matcher = wildcard::Matcher(m_pattern);
    }
    // The pattern is in place before the read, so the new directory is filtered once.
    if (directory != m_path)
        read(directory);
    else if (newPattern)
        m_model->setMatcher(m_matcher);
}

std::string FileList::fileName() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return {};
    return std::string(m_model->nameAt(selected.front().row()));
}

void FileList::selectFile(const std::string& name)
{
    clearSelection();
    if (name.empty())
        return;
    const int rows = m_model->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (m_model->nameAt(row) != name)
            continue;
        const QModelIndex index = m_model->index(row);
        setCurrentIndex(index);
        scrollTo(index);
        return;
    }
}

std::size_t FileList::listingBytes() const
{
    return m_model->capacityBytes();
}

void FileList::read(const std::string& directory)
{
    m_path = directory;
    NameTable::Builder names;
    try {
        m_host.forEachFile(directory, [&names](std::string_view name) { names.append(name); });
    } catch (const HostError&) {
        // A directory that vanished or cannot be read shows no files.
        names.clear();
    }
    m_model->setNames(NameTable(names), m_matcher);
}

} // namespace dk
