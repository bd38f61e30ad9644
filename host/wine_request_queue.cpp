#include "host/wine_request_queue.h"

namespace dk {

bool WineRequestQueue::add(Request request)
{
    const std::size_t size = request.line.size();
    if (size > kMostWaiting - m_waiting)
        return false;
    m_waiting += size;
    m_requests.push_back({std::move(request), 0});
    return true;
}

void WineRequestQueue::write(
    const std::function<std::size_t(const char* bytes, std::size_t size)>& write)
{
    for (Entry& entry : m_requests) {
        const std::string& line = entry.request.line;
        while (entry.written < line.size()) {
            const std::size_t taken =
                write(line.data() + entry.written, line.size() - entry.written);
            if (taken == 0)
                return;
            entry.written += taken;
            m_waiting -= taken;
            m_writtenUnread += taken;
        }
    }
}

void WineRequestQueue::unreadLeft(std::size_t unread)
{
    std::size_t read = m_writtenUnread > unread ? m_writtenUnread - unread : 0;
    while (!m_requests.empty()) {
        const Entry& front = m_requests.front();
        const std::size_t size = front.request.line.size();
        if (front.written < size || read < size)
            break;
        read -= size;
        m_writtenUnread -= size;
        m_requests.pop_front();
        m_anyRead = true;
    }
    if (read > 0)
        m_anyRead = true;
}

bool WineRequestQueue::waiting() const
{
    return m_waiting > 0;
}

std::string WineRequestQueue::firstTool() const
{
    return m_requests.empty() ? std::string() : m_requests.front().request.tool;
}

std::vector<WineRequestQueue::Request> WineRequestQueue::takeUnread()
{
    std::vector<Request> requests;
    for (Entry& entry : m_requests)
        requests.push_back(std::move(entry.request));
    *this = WineRequestQueue();
    return requests;
}

} // namespace dk
