#pragma once

#include <QAbstractItemView>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace dk::test {

// A temp directory tree whose files and directories are made and removed with the raw
// bytes of their names, so that names that are no valid UTF-8 can be made too.
class Tree
{
public:
    Tree() : m_dir(std::make_unique<QTemporaryDir>()) {}
    ~Tree()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root(), ignored);
    }

    bool isValid() const { return m_dir->isValid(); }
    QString errorString() const { return m_dir->errorString(); }
    QString path() const { return m_dir->path(); }
    std::string root() const { return m_dir->path().toStdString(); }
    std::string at(const std::string& relative) const { return root() + "/" + relative; }

    bool makeFile(const std::string& relative) const
    {
        const int fd = ::open(at(relative).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        return fd >= 0 && ::close(fd) == 0;
    }
    bool makeDirectory(const std::string& relative) const
    {
        return ::mkdir(at(relative).c_str(), 0755) == 0;
    }
    bool remove(const std::string& relative) const
    {
        std::error_code error;
        std::filesystem::remove_all(at(relative), error);
        return !error;
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Every row an item view shows, as text.
inline QStringList rowsOf(const QAbstractItemView& view)
{
    QStringList rows;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        rows << view.model()->index(row, 0).data().toString();
    return rows;
}

// A double click on a row as a user makes it: a click, then the second press.
inline void doubleClickRow(QAbstractItemView* view, int row)
{
    const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}

// The text with "%1" standing for the directory, wherever it stands.
inline QString expand(QString text, const QString& directory)
{
    return text.replace(QStringLiteral("%1"), directory);
}

} // namespace dk::test
