#include "os_host.h"

#include "os_entries.h"

namespace dk {

// No window: nothing to show the box in, nothing to send the keys to.
int OsHost::messageBox(const std::string& /*text*/, int /*style*/, const std::string& /*title*/)
{
    return kMessageBoxOk;
}

void OsHost::sendKeys(const std::string& /*keys*/) {}

void OsHost::onStartReport(std::function<void(const std::string& report)> tell)
{
    m_tellReport = std::move(tell);
}

void OsHost::tellStartReport(const std::string& report) const
{
    if (m_tellReport)
        m_tellReport(report);
}

void OsHost::onStartFailure(std::function<void(const std::exception& error)> tell)
{
    m_tellFailure = std::move(tell);
}

void OsHost::tellStartFailure(const std::exception& error) const
{
    if (m_tellFailure)
        m_tellFailure(error);
}

void OsHost::readFile(const std::string& name,
                      const std::function<void(const os::ByteSource& source)>& read)
{
    os::InputFile file(name); // closed by its end if `read` throws
    read([&file](char* buffer, std::size_t capacity) { return file.read(buffer, capacity); });
    file.close();
}

void OsHost::forEachFile(const std::string& directory,
                         const std::function<void(std::string_view)>& take)
{
    os::forEachEntry(directory, false, take);
}

std::vector<std::string> OsHost::listDirectories(const std::string& directory)
{
    std::vector<std::string> names;
    os::forEachEntry(directory, true,
                     [&names](std::string_view name) { names.emplace_back(name); });
    return names;
}

} // namespace dk
