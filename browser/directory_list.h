#pragma once

#include "host/folder_reading.h"

#include <QListView>
#include <memory>
#include <string>
#include <vector>

namespace dk {

class DirectoryListModel;
class Host;
class WaitNote;

// `Dir1`: the chain from the root down to the directory it is given, then that
// directory's subdirectories. A double click or Enter on an entry reports it as opened;
// a single click only selects it. The chain shows at once; the subdirectories as the host
// reads them, marked as not answering while a folder has not answered within a moment.
class DirectoryList : public QListView, private FolderListener
{
    Q_OBJECT

public:
    explicit DirectoryList(Host& host, QWidget* parent = nullptr);

    // The directory shown; empty before one is given.
    std::string path() const;

    // Reads the directory's subdirectories and shows it, marked as the current one.
    void showDirectory(const std::string& directory);

    // Whether the subdirectories of the directory shown are still coming.
    bool reading() const { return m_underWay; }

signals:
    // The user opened an entry: the directory it stands for.
    void opened(const std::string& directory);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void open(const QModelIndex& index);
    void showRows();
    void entry(std::string_view name, bool isDirectory) override;
    void batchEnded() override;
    void ended(const std::string& problem) override;

    Host& m_host;
    DirectoryListModel* m_model;
    WaitNote* m_note;
    std::string m_path;
    std::vector<std::string> m_subdirectories; // heard so far
    std::unique_ptr<FolderReading> m_reading;
    bool m_underWay = false;
};

} // namespace dk
