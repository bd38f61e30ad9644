#pragma once

#include "host/fs_helper.h"
#include "host/helper_frames.h"
#include "host/shielded_host.h"

#include <QSocketNotifier>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace dk {

// One folder read by one helper for every list that asks for it meanwhile: the lists of a
// folder cost the file system one reading, not one each. A list that comes late hears what
// came before it first.
class SharedFolderReading : public std::enable_shared_from_this<SharedFolderReading>
{
public:
    SharedFolderReading(ShieldedHost& host, std::string folder, int descriptor);
    ~SharedFolderReading();

    void join(FolderListener& listener)
    {
        for (const auto& [name, isDirectory] : m_heard)
            listener.entry(name, isDirectory);
        if (m_ended) {
            listener.ended(m_problem);
            return;
        }
        listener.batchEnded();
        m_listeners.push_back(&listener);
    }

    // The turn of the event loop it ended in is over: a list that asks for the folder from
    // now on reads it afresh.
    void retire()
    {
        forget();
        m_heard.clear();
        m_heard.shrink_to_fit();
    }

    // Takes what comes, until the reading has ended or the time is up; true when it ended.
    bool takeUntil(std::chrono::steady_clock::time_point deadline)
    {
        const std::shared_ptr<SharedFolderReading> keep = shared_from_this();
        while (!m_ended && fshelper::waitReadable(m_descriptor, deadline))
            takeWhatCame();
        return m_ended;
    }

    // True when no list listens any more: the reading is then dropped.
    bool leave(FolderListener& listener)
    {
        std::erase(m_listeners, &listener);
        return m_listeners.empty();
    }

private:
    void forget()
    {
        const auto found = m_host.m_readings.find(m_folder);
        if (found != m_host.m_readings.end() && found->second == this)
            m_host.m_readings.erase(found);
    }
    void takeWhatCame();
    void ended(const std::string& problem);
    bool listening(FolderListener* listener) const
    {
        return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
    }

    ShieldedHost& m_host;
    std::string m_folder;
    int m_descriptor;
    QSocketNotifier* m_notifier;
    frames::Reader m_frames;
    std::vector<std::pair<std::string, bool>> m_heard;
    std::vector<FolderListener*> m_listeners;
    bool m_ended = false;
    std::string m_problem;
};

} // namespace dk
