#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace dk {

// The requests handed to one of Wine's helpers, in order, until it has taken each whole:
// a pipe that is full takes no more for a while (the helper is busy, or stopped), and a
// click must neither wait for it nor lose its request. What the pipe does not take at once
// waits here, up to a bound, and is written when the pipe takes more; what the helper had
// not taken whole when it ended can be handed, in order, to the next one.
class WineRequestQueue
{
public:
    // Bytes that may wait unwritten: a few thousand clicks of long paths, far more than a
    // user clicks while a helper cannot read, and little memory.
    static constexpr std::size_t kMostWaiting = std::size_t{4} << 20;

    struct Request
    {
        std::string tool; // as its command line names it
        std::string line; // the request, its line feed included
    };

    // Puts a request behind the others. False, and nothing added, when the bytes waiting
    // unwritten would pass kMostWaiting.
    bool add(Request request);

    // Writes what waits, in order, for as long as `write` takes bytes: it is given the
    // next bytes and returns how many it took, 0 when it takes no more for now.
    void write(const std::function<std::size_t(const char* bytes, std::size_t size)>& write);

    // The reader has left `unread` of the bytes written unread: a request whose last byte
    // it has read is its own now and is forgotten.
    void unreadLeft(std::size_t unread);

    // Whether some bytes wait unwritten.
    bool waiting() const;
    // Whether any request is not yet taken whole by the reader.
    bool pending() const { return !m_requests.empty(); }
    // Whether the reader has read any byte at all.
    bool anyRead() const { return m_anyRead; }
    // The tool of the first request not taken whole; empty when none.
    std::string firstTool() const;

    // The requests not taken whole, in order, each from its first byte: for another reader.
    // The queue is empty then.
    std::vector<Request> takeUnread();

private:
    struct Entry
    {
        Request request;
        std::size_t written = 0;
    };
    std::deque<Entry> m_requests;
    std::size_t m_writtenUnread = 0; // bytes written of the requests still here
    std::size_t m_waiting = 0;       // bytes not yet written
    bool m_anyRead = false;
};

} // namespace dk
