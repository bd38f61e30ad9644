#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace dk::test {

// A fresh temp directory made the process's working directory for one test, as DuneKite
// reads dunekite.ini and opens its lists there; the previous working directory comes
// back when it goes.
class WorkingDirectory
{
public:
    WorkingDirectory();
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    // False, with the reason, when the directory could not be made or entered.
    bool isValid() const { return m_entered; }
    QString errorString() const;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    std::string bytesOf(const QString& name) const { return filePath(name).toStdString(); }

    // Writes a file, making the directories on its way.
    bool write(const QString& name, const QByteArray& content = {});

private:
    QTemporaryDir m_dir;
    QString m_previous;
    bool m_entered = false;
};

} // namespace dk::test
