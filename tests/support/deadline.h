#pragma once

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace dk::test {

// A time limit for a step that could hang or run without end (a read that waits on a
// FIFO, a read of /dev/zero): when it runs past the limit the process says so and ends
// with status 124, so the test fails at once instead of stalling the whole run until
// CTest's own time-out. POSIX only.
class Deadline
{
public:
    Deadline(unsigned seconds, const char* what)
    {
        whatRef() = what;
        struct sigaction action
        {
        };
        action.sa_handler = &Deadline::expired;
        ::sigaction(SIGALRM, &action, &m_previous);
        ::alarm(seconds);
    }
    ~Deadline()
    {
        ::alarm(0);
        ::sigaction(SIGALRM, &m_previous, nullptr);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    static const char*& whatRef()
    {
        static const char* what = "";
        return what;
    }
    static void expired(int)
    {
        const char intro[] = "\nFAIL: over the time limit: ";
        [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, intro, sizeof intro - 1);
        [[maybe_unused]] ssize_t writtenWhat =
            ::write(STDERR_FILENO, whatRef(), std::strlen(whatRef()));
        [[maybe_unused]] ssize_t writtenEnd = ::write(STDERR_FILENO, "\n", 1);
        ::_exit(124);
    }

    struct sigaction m_previous
    {
    };
};

} // namespace dk::test
