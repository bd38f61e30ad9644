#include "app/main_window.h"

#include "app/start_setup.h"
#include "browser/file_browser.h"
#include "controls/entry_box.h"
#include "host/dropped_path.h"
#include "host/host.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

namespace dk {

namespace {

// The first URL of a drop, when it names a local file or folder: the first counts, as for
// the program's arguments.
std::string droppedPathOf(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty())
        return {};
    return droppedPath(data->urls().front());
}

} // namespace

void MainWindow::acceptDrops()
{
    setAcceptDrops(true);
    // The edit fields would take a dropped file's URL as typed text; the window takes it.
    for (EntryBox* box : {Combo1, SaveNumber})
        if (QLineEdit* field = box->lineEdit())
            field->setAcceptDrops(false);
}

// Anything that is not a local file is refused here, so the pointer shows that it cannot
// be dropped.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedPathOf(event->mimeData()).empty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (droppedPathOf(event->mimeData()).empty())
        event->ignore();
    else
        event->acceptProposedAction();
}

// A path that cannot be used is left alone without a word: the user sees the lists stay.
void MainWindow::dropEvent(QDropEvent* event)
{
    const std::string path = droppedPathOf(event->mimeData());
    if (path.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const OpenDecision decision = decideOpen(path, m_host);
    if (decision.target)
        m_browser->open(decision.target->folder, decision.target->fileName);
}

} // namespace dk
