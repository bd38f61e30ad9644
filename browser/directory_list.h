#pragma once

#include <QListView>
#include <string>

namespace dk {

class DirectoryListModel;
class Host;

// `Dir1`: the chain from the root down to the directory it is given, then that
// directory's subdirectories. A double click or Enter on an entry reports it as opened;
// a single click only selects it.
class DirectoryList : public QListView
{
    Q_OBJECT

public:
    explicit DirectoryList(Host& host, QWidget* parent = nullptr);

    // The directory shown; empty before one is given.
    std::string path() const;

    // Reads the directory's subdirectories and shows it, marked as the current one.
    void showDirectory(const std::string& directory);

signals:
    // The user opened an entry: the directory it stands for.
    void opened(const std::string& directory);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void open(const QModelIndex& index);

    Host& m_host;
    DirectoryListModel* m_model;
    std::string m_path;
};

} // namespace dk
