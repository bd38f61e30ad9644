#pragma once

#include "host/os_host.h"

#include <QObject>

#include <memory>
#include <thread>
#include <vector>

class QSocketNotifier;

namespace dk {

// The host as it really is: the operating system's (OsHost), with Qt for the message box
// and the key sending, a thread that keeps the window going while the starts are made
// ready, and Qt's event loop watching for what a start reports after it returned.
class QtHost : public OsHost
{
public:
    QtHost();
    ~QtHost() override;

    void messageBox(const std::string& text, MessageBoxStyle style,
                    const std::string& title) override;
    void sendKeys(const std::string& keys) override;
    void sendWineRequest(const std::string& tool, const std::string& toolFile,
                         const std::string& request) override;
    void prepareWineStart(std::function<std::string()> wineTool) override;

protected:
    // On the user-interface thread only: the watch on what the starts report, and, after a
    // request was handed over, the news it may have left, delivered from the event loop.
    void watchStarts();
    void afterWineRequest();
    // What lives on the user-interface thread for as long as the host.
    QObject* uiContext() { return &m_context; }

private:
    void deliverStartNews();

    std::thread m_preparing;
    QObject m_context; // for what runs from the event loop, gone with the host
    bool m_newsAsked = false;
    // One for each of startWatches(), in its order.
    std::vector<std::unique_ptr<QSocketNotifier>> m_watches;
};

} // namespace dk
