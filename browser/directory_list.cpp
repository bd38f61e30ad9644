#include "directory_list.h"

#include "directory_list_model.h"
#include "directory_text.h"
#include "host.h"
#include "paths.h"
#include "row_delegates.h"

#include <QKeyEvent>

namespace dk {

DirectoryList::DirectoryList(Host& host, QWidget* parent)
    : QListView(parent), m_host(host), m_model(new DirectoryListModel(this))
{
    setModel(m_model);
    setItemDelegate(new IndentedRowDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not activated(): some styles activate on a single click, which only selects here.
    connect(this, &QAbstractItemView::doubleClicked, this, &DirectoryList::open);

    std::string start;
    try {
        start = absoluteDirectory(m_host.currentDirectory(), {});
    } catch (const HostError&) {
        // A working directory that vanished leaves the list empty and usable.
    }
    if (!start.empty())
        show(start);
}

std::string DirectoryList::path() const
{
    return m_path;
}

void DirectoryList::setPath(const std::string& path)
{
    const std::string directory = absoluteDirectory(path, {});
    if (directory.empty() || directory == m_path || !canShow(directory))
        return;
    show(directory);
    emit changed();
}

void DirectoryList::setDrive(const std::string& driveText)
{
    const std::string root = absoluteDirectory(m_host.driveRoot(driveText), {});
    if (root.empty())
        return;
    const auto last = m_lastShown.find(root);
    std::string target = last == m_lastShown.end() ? root : last->second;
    // A directory removed since gives way to the nearest ancestor still there.
    while (target != root && !m_host.isDirectory(target)) {
        const std::vector<std::string> links = paths::chain(target);
        target = links.size() > 1 ? links[links.size() - 2] : root;
    }
    setPath(target);
}

void DirectoryList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open(currentIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

// A drive's root is always a place to be, even when the drive is not ready: it then
// shows no subdirectories.
bool DirectoryList::canShow(const std::string& directory) const
{
    return paths::isRoot(directory) || m_host.isDirectory(directory);
}

void DirectoryList::show(const std::string& directory)
{
    m_path = directory;
    const std::string volume = volumeOf(directory);
    if (!volume.empty())
        m_lastShown[volume] = directory;

    std::vector<std::string> subdirectories;
    try {
        subdirectories = m_host.listDirectories(directory);
    } catch (const HostError&) {
        // A directory that vanished or cannot be read shows no subdirectories.
    }
    m_model->show(directory, std::move(subdirectories));
    const QModelIndex current = m_model->index(m_model->currentRow());
    setCurrentIndex(current);
    scrollTo(current);
}

void DirectoryList::open(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // A copy: showing the directory replaces the entries.
    const std::string directory = m_model->entry(index.row()).path;
    setPath(directory);
}

std::string DirectoryList::volumeOf(const std::string& directory) const
{
    std::vector<std::string> roots;
    for (const std::string& drive : m_host.drives())
        roots.push_back(absoluteDirectory(m_host.driveRoot(drive), {}));
    return paths::volumeOf(directory, roots);
}

} // namespace dk
