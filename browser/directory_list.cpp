#include "browser/directory_list.h"

#include "browser/directory_list_model.h"
#include "browser/row_delegates.h"
#include "browser/wait_note.h"
#include "host/host.h"

#include <QKeyEvent>

namespace dk {

DirectoryList::DirectoryList(Host& host, QWidget* parent)
    : QListView(parent), m_host(host), m_model(new DirectoryListModel(this)),
      m_note(new WaitNote(*this))
{
    setModel(m_model);
    setItemDelegate(new IndentedRowDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not activated(): some styles activate on a single click, which only selects here.
    connect(this, &QAbstractItemView::doubleClicked, this, &DirectoryList::open);
    connect(m_note, &WaitNote::appeared, this, [this] { batchEnded(); });
}

std::string DirectoryList::path() const
{
    return m_path;
}

void DirectoryList::showDirectory(const std::string& directory)
{
    m_path = directory;
    m_reading.reset();
    m_subdirectories.clear();
    showRows();
    m_note->begin();
    m_underWay = true;
    // A host that reads at once has ended the reading before it returns.
    std::unique_ptr<FolderReading> reading = m_host.readFolder(directory, *this);
    if (m_underWay)
        m_reading = std::move(reading);
}

void DirectoryList::showRows()
{
    m_model->show(m_path, m_subdirectories);
    const QModelIndex current = m_model->index(m_model->currentRow());
    setCurrentIndex(current);
    // A chain longer than the list is high would leave the current directory at the bottom
    // and its subdirectories out of view: it goes to the top instead, with them under it.
    // Measured on the list's own size: a list not shown yet has not sized its viewport.
    const bool chainFits = (current.row() + 1) * sizeHintForRow(0) <= contentsRect().height();
    scrollTo(current, chainFits ? EnsureVisible : PositionAtTop);
}

void DirectoryList::entry(std::string_view name, bool isDirectory)
{
    if (isDirectory)
        m_subdirectories.emplace_back(name);
}

void DirectoryList::batchEnded()
{
    if (m_note->shown())
        showRows();
}

// A directory that vanished or cannot be read shows no subdirectories, or those that came.
void DirectoryList::ended(const std::string& /*problem*/)
{
    m_note->end();
    m_underWay = false;
    showRows();
    m_subdirectories.clear();
    m_reading.reset();
}

void DirectoryList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    m_note->paint();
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

void DirectoryList::open(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // A copy: showing the directory replaces the entries.
    const std::string directory = m_model->entry(index.row()).path;
    emit opened(directory);
}

} // namespace dk
