#pragma once

#include <QListView>
#include <string>

namespace dk {

class Host;

// `file1`: the names of the files of its path that match its pattern.
class FileList : public QListView
{
    Q_OBJECT

public:
    explicit FileList(Host& host, QWidget* parent = nullptr);

    std::string path() const;
    // Raises pathChanged() only when the path differs from the one shown.
    void setPath(const std::string& path);

    std::string pattern() const;

    // The file-name setting: a text that sets the pattern, the directory, or both.
    void setFileName(const std::string& setting);

    // The selected file's name without its directory, as the host's bytes; empty when none.
    std::string fileName() const;

signals:
    void pathChanged();
    void fileDoubleClicked();

private:
    Host& m_host;
};

} // namespace dk
