#include "tests/support/working_directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dk::test {

WorkingDirectory::WorkingDirectory() : m_previous(QDir::currentPath())
{
    m_entered = m_dir.isValid() && QDir::setCurrent(m_dir.path());
}

WorkingDirectory::~WorkingDirectory()
{
    // This body runs before m_dir is destroyed, so the process has left the directory by the time
    // it is removed.
    QDir::setCurrent(m_previous);
}

QString WorkingDirectory::errorString() const
{
    return m_dir.isValid() ? QStringLiteral("cannot enter ") + m_dir.path() : m_dir.errorString();
}

bool WorkingDirectory::write(const QString& name, const QByteArray& content)
{
    QFile file(filePath(name));
    if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !file.open(QIODevice::WriteOnly))
        return false;
    return file.write(content) == content.size();
}

} // namespace dk::test
