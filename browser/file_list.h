#pragma once

#include "wildcard.h"

#include <QListView>
#include <string>

namespace dk {

class FileListModel;
class Host;

// `file1`: the names of the files of the directory it is given that match the pattern it
// is given, sorted with letter case ignored. The directory is read when it differs from
// the one shown; a new pattern alone filters the names already read.
class FileList : public QListView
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
    // name, or an empty name, leaves no file selected.
    void selectFile(const std::string& name);

    // Bytes that the names and rows of the listing hold, for the memory figures.
    std::size_t listingBytes() const;

signals:
    void fileDoubleClicked();

private:
    void read(const std::string& directory);

    Host& m_host;
    FileListModel* m_model;
    std::string m_path;
    std::string m_pattern = "*.*";
    wildcard::Matcher m_matcher;
};

} // namespace dk
