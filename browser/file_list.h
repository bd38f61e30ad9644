#pragma once

#include "browser/name_table.h"
#include "browser/wildcard.h"
#include "host/folder_reading.h"

#include <QListView>
#include <memory>
#include <optional>
#include <string>

namespace dk {

class FileListModel;
class Host;
class WaitNote;

// `file1`: the names of the files of the directory it is given that match the pattern it
// is given, sorted with letter case ignored. The directory is read when it differs from
// the one shown; a new pattern alone filters the names already read. The names come as the
// host reads them: a folder that has not answered within a moment shows them as they come,
// marked as not answering until the last has come.
class FileList : public QListView, private FolderListener
{
    Q_OBJECT

public:
    explicit FileList(Host& host, QWidget* parent = nullptr);

    // The directory shown; empty before one is given.
    std::string path() const;
    std::string pattern() const;

    void showFiles(const std::string& directory, const std::string& pattern);

    // The selected file's name without its directory, as the host's bytes; empty when none.
    std::string fileName() const;

    // Selects the row of that name, as a click on it would, and shows it; no row of that
    // name, or an empty name, leaves no file selected. While the names are still coming,
    // once they have all come.
    void selectFile(const std::string& name);

    // Whether the names of the directory shown are still coming.
    bool reading() const { return m_underWay; }

    // Bytes that the names and rows of the listing hold, for the memory figures.
    std::size_t listingBytes() const;

signals:
    void fileDoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void read(const std::string& directory);
    void entry(std::string_view name, bool isDirectory) override;
    void batchEnded() override;
    void ended(const std::string& problem) override;
    void select(const std::string& name);

    Host& m_host;
    FileListModel* m_model;
    WaitNote* m_note;
    std::string m_path;
    std::string m_pattern = "*.*";
    wildcard::Matcher m_matcher;
    NameTable::Builder m_names;               // of the reading under way
    std::unique_ptr<FolderReading> m_reading; // none once the names have all come
    bool m_underWay = false;
    std::optional<std::string> m_toSelect; // once they have
};

} // namespace dk
