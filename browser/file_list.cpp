#include "browser/file_list.h"

#include "browser/file_list_model.h"
#include "browser/row_delegates.h"
#include "browser/wait_note.h"
#include "host/host.h"

#include <utility>

namespace dk {

FileList::FileList(Host& host, QWidget* parent)
    : QListView(parent), m_host(host), m_model(new FileListModel(this)), m_note(new WaitNote(*this))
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
    // Past the moment, what has come is shown while the rest is awaited.
    connect(m_note, &WaitNote::appeared, this, [this] { batchEnded(); });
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
    else if (newPattern && !reading())
        m_model->setMatcher(m_matcher);
    else if (newPattern)
        batchEnded();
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
    m_toSelect.reset();
    if (reading())
        m_toSelect = name;
    else
        select(name);
}

void FileList::select(const std::string& name)
{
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
    m_reading.reset();
    m_toSelect.reset();
    m_names.clear();
    m_model->setNames(NameTable(), m_matcher);
    m_note->begin();
    m_underWay = true;
    // A host that reads at once has ended the reading before it returns.
    std::unique_ptr<FolderReading> reading = m_host.readFolder(directory, *this);
    if (m_underWay)
        m_reading = std::move(reading);
}

void FileList::entry(std::string_view name, bool isDirectory)
{
    if (!isDirectory)
        m_names.append(name);
}

// Until the moment has passed, the names wait for the rest: a folder that answers at once
// is sorted and shown once.
void FileList::batchEnded()
{
    if (m_note->shown())
        m_model->setNames(NameTable(m_names), m_matcher);
}

// A directory that vanished or cannot be read shows no files, or those that came.
void FileList::ended(const std::string& /*problem*/)
{
    m_model->setNames(NameTable(m_names), m_matcher);
    m_names.clear();
    m_note->end();
    m_underWay = false;
    m_reading.reset();
    if (m_toSelect)
        select(*std::exchange(m_toSelect, std::nullopt));
}

void FileList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    m_note->paint();
}

} // namespace dk
