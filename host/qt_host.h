#pragma once

#include "host.h"

#include <memory>
#include <thread>

class QSocketNotifier;

namespace dk {

// The host as it really is: Qt for the window, the message box and the key sending,
// the operating-system layer for the rest.
class QtHost : public Host
{
public:
    QtHost();
    ~QtHost() override;

    int messageBox(const std::string& text, int style, const std::string& title) override;
    void startProcess(const ProcessCommand& command, int windowStyle) override;
    void prepareStarts(const std::vector<std::string>& programs) override;
    void onStartReport(std::function<void(const std::string& report)> tell) override;
    void sendKeys(const std::string& keys) override;
    unsigned long shortPathName(const std::string& longPath, char* buffer,
                                unsigned long capacity) override;
    void readFile(const std::string& name,
                  const std::function<void(const os::ByteSource& source)>& read) override;
    std::vector<std::string> drives() override;
    std::string driveRoot(const std::string& driveText) override;
    std::string currentDirectory() override;
    bool isDirectory(const std::string& path) override;
    void forEachFile(const std::string& directory,
                     const std::function<void(std::string_view)>& take) override;
    std::vector<std::string> listDirectories(const std::string& directory) override;

private:
    void watchStartReports();
    void takeStartReports();

    std::thread m_preparing;
    std::function<void(const std::string& report)> m_tellReport;
    std::unique_ptr<QSocketNotifier> m_reports;
};

} // namespace dk
