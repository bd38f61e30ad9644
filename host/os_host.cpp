#include "host/os_host.h"

#include "host/os_entries.h"

namespace dk {

// No window: nothing to show the box in, nothing to send the keys to.
void OsHost::messageBox(const std::string& /*text*/, MessageBoxStyle /*style*/,
                        const std::string& /*title*/)
{
}

void OsHost::sendKeys(const std::string& /*keys*/) {}

void OsHost::runInOrder(std::function<void()> work, std::function<void()> done)
{
    work();
    done();
}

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

std::optional<std::string> OsHost::configuredPath(std::string field, os::FieldText form)
{
    return os::configuredPath(std::move(field), form);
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

std::unique_ptr<FolderReading> OsHost::readFolder(const std::string& directory,
                                                  FolderListener& listener)
{
    std::string problem;
    try {
        forEachFile(directory, [&listener](std::string_view name) { listener.entry(name, false); });
        for (const std::string& name : listDirectories(directory))
            listener.entry(name, true);
    } catch (const HostError& error) {
        problem = error.what();
    }
    listener.ended(problem);
    return std::make_unique<FolderReading>();
}

} // namespace dk
