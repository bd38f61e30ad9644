// The requests to Wine's helper that its pipe has not taken yet, or that the helper has
// not read whole: a pipe here is a byte budget, the reader a count of bytes read.
#include "host/wine_request_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace dk {
namespace {

using Request = WineRequestQueue::Request;

// A pipe that takes up to `room` bytes, and what it took.
struct Pipe
{
    std::size_t room = 0;
    std::string taken;

    std::function<std::size_t(const char*, std::size_t)> writer()
    {
        return [this](const char* bytes, std::size_t size) {
            const std::size_t n = std::min(size, room);
            taken.append(bytes, n);
            room -= n;
            return n;
        };
    }
};

std::string linesOf(const std::vector<Request>& requests)
{
    std::string lines;
    for (const Request& request : requests)
        lines += request.line;
    return lines;
}

TEST(WineRequestQueue, WhatThePipeDoesNotTakeWaitsAndFollowsInOrderWhenItTakesMore)
{
    WineRequestQueue queue;
    Pipe pipe{10, {}};
    for (const char* line : {"first\n", "second\n", "third\n"}) {
        ASSERT_TRUE(queue.add({"sv.exe", line}));
        queue.write(pipe.writer());
    }
    EXPECT_EQ(pipe.taken, "first\nseco");
    EXPECT_TRUE(queue.waiting());
    pipe.room = 100;
    queue.write(pipe.writer());
    EXPECT_EQ(pipe.taken, "first\nsecond\nthird\n");
    EXPECT_FALSE(queue.waiting());
}

// A helper that ended: the requests whose line feed it had not read are handed on whole,
// the one it read half of too; those it read to their end are its own.
TEST(WineRequestQueue, TheRequestsNotReadWholeGoToTheNextReaderFromTheirStart)
{
    WineRequestQueue queue;
    Pipe pipe{14, {}};
    for (const char* line : {"first\n", "second\n", "third\n", "fourth\n"})
        ASSERT_TRUE(queue.add({line[0] == 't' ? "tmv.exe" : "sv.exe", line}));
    queue.write(pipe.writer()); // "first\nsecond\nt" written
    EXPECT_FALSE(queue.anyRead());
    queue.unreadLeft(14 - 8); // read "first\nse"
    EXPECT_TRUE(queue.anyRead());
    EXPECT_EQ(queue.firstTool(), "sv.exe");
    queue.unreadLeft(1); // read up to "second\n"
    EXPECT_EQ(queue.firstTool(), "tmv.exe");
    const std::vector<Request> unread = queue.takeUnread();
    EXPECT_EQ(linesOf(unread), "third\nfourth\n");
    EXPECT_FALSE(queue.pending());
    EXPECT_FALSE(queue.waiting());
}

TEST(WineRequestQueue, AReaderThatReadNothingHasReadNothing)
{
    WineRequestQueue queue;
    Pipe pipe{1000, {}};
    ASSERT_TRUE(queue.add({"sv.exe", "first\n"}));
    queue.write(pipe.writer());
    queue.unreadLeft(6);
    EXPECT_FALSE(queue.anyRead());
    EXPECT_TRUE(queue.pending());
    queue.unreadLeft(0);
    EXPECT_TRUE(queue.anyRead());
    EXPECT_FALSE(queue.pending());
}

TEST(WineRequestQueue, TheBytesWaitingHaveABound)
{
    WineRequestQueue queue;
    const std::string big(WineRequestQueue::kMostWaiting / 4, 'x');
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(queue.add({"sv.exe", big})) << i;
    EXPECT_FALSE(queue.add({"sv.exe", "x"}));
    // What the pipe took no longer counts.
    Pipe pipe{big.size(), {}};
    queue.write(pipe.writer());
    EXPECT_TRUE(queue.add({"sv.exe", big}));
    EXPECT_FALSE(queue.add({"sv.exe", "x"}));
}

} // namespace
} // namespace dk
