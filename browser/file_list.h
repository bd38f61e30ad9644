#pragma once

#include "wildcard.h"

#include <QListView>
#include <string>

namespace dk {

class FileListModel;
class Host;

// `file1`: the names of the files of its path that match its pattern, sorted with
// letter case ignored. The directory is read when the path is set; a new pattern
// filters the names already read.
class FileList : public QListView
{
    Q_OBJECT

public:
    explicit FileList(Host& host, QWidget* parent = nullptr);

    std::string path() const;
    // Shows the directory. A path that is empty, relative or no existing directory moves
    // nothing; the path shown already is not read again. Raises pathChanged() only when
    // the path differs from the one shown.
    void setPath(const std::string& path);

    std::string pattern() const;

    // The file-name setting: a text that sets the pattern, the directory, or both
    // (file_name_setting.h). A directory part that names no existing directory moves
    // nothing and changes no pattern; a name part without "*" or "?" keeps the pattern.
    void setFileName(const std::string& setting);
    // The same, with a relative directory part taken from `relativeTo`, not from the path
    // shown.
    void setFileName(const std::string& setting, const std::string& relativeTo);

    // The selected file's name without its directory, as the host's bytes; empty when none.
    std::string fileName() const;

    // Bytes that the names and rows of the listing hold, for the memory figures.
    std::size_t listingBytes() const;

signals:
    void pathChanged();
    void fileDoubleClicked();

private:
    bool canShow(const std::string& directory) const;
    void read(const std::string& directory);

    Host& m_host;
    FileListModel* m_model;
    std::string m_path;
    std::string m_pattern = "*.*";
    wildcard::Matcher m_matcher;
};

} // namespace dk
