#include "file_list.h"

#include "directory_text.h"
#include "file_list_model.h"
#include "file_name_setting.h"
#include "host.h"
#include "paths.h"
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

    std::string start;
    try {
        start = absoluteDirectory(m_host.currentDirectory(), {});
    } catch (const HostError&) {
        // A working directory that vanished leaves the list empty and usable.
    }
    if (!start.empty())
        read(start);
}

std::string FileList::path() const
{
    return m_path;
}

void FileList::setPath(const std::string& path)
{
    const std::string directory = absoluteDirectory(path, {});
    if (directory.empty() || directory == m_path || !canShow(directory))
        return;
    read(directory);
    emit pathChanged();
}

std::string FileList::pattern() const
{
    return m_pattern;
}

void FileList::setFileName(const std::string& setting)
{
    setFileName(setting, m_path);
}

void FileList::setFileName(const std::string& setting, const std::string& relativeTo)
{
    const FileNameSetting split = splitFileNameSetting(setting, relativeTo);
    if (split.hasDirectory && (split.directory.empty() || !canShow(split.directory)))
        return;
    const bool newPattern = !split.pattern.empty() && split.pattern != m_pattern;
    if (newPattern) {
        m_pattern = split.pattern;
        m_matcher = wildcard::Matcher(m_pattern);
    }
    // The pattern is in place before the move, so the new directory is filtered once.
    if (split.hasDirectory && split.directory != m_path) {
        read(split.directory);
        emit pathChanged();
    } else if (newPattern) {
        m_model->setMatcher(m_matcher);
    }
}

std::string FileList::fileName() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return {};
    return std::string(m_model->nameAt(selected.front().row()));
}

std::size_t FileList::listingBytes() const
{
    return m_model->capacityBytes();
}

// A drive's root is always a place to be, even when the drive is not ready: it then
// shows an empty list.
bool FileList::canShow(const std::string& directory) const
{
    return paths::isRoot(directory) || m_host.isDirectory(directory);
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
