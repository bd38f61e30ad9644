#include "host/shared_folder_reading.h"

#include "host/fs_helper.h"
#include "host/helper_frames.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <vector>

namespace dk {

namespace {

class SharedReadingHandle : public FolderReading
{
public:
    SharedReadingHandle(std::shared_ptr<SharedFolderReading> reading, FolderListener& listener)
        : m_reading(std::move(reading)), m_listener(listener)
    {
    }
    ~SharedReadingHandle() override
    {
        if (m_reading)
            m_reading->leave(m_listener);
    }

private:
    std::shared_ptr<SharedFolderReading> m_reading;
    FolderListener& m_listener;
};

} // namespace

// Everything that has come, at once: a folder of a hundred thousand names comes in a few
// pieces, each heard as one batch.
SharedFolderReading::SharedFolderReading(ShieldedHost& host, std::string folder, int descriptor)
    : m_host(host), m_folder(std::move(folder)), m_descriptor(descriptor),
      m_notifier(new QSocketNotifier(descriptor, QSocketNotifier::Read))
{
    m_host.m_readings[m_folder] = this;
    QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier,
                     [this] { takeWhatCame(); });
}

// Dropping the answer's descriptor ends the helper at its next write. The notifier may be
// the one whose signal is being delivered: it goes once that is over.
SharedFolderReading::~SharedFolderReading()
{
    forget();
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    ::close(m_descriptor);
}

void SharedFolderReading::takeWhatCame()
{
    // A listener may drop its reading while it hears it.
    const std::shared_ptr<SharedFolderReading> keep = shared_from_this();
    char piece[256 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_descriptor, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            break;
        if (got <= 0) {
            ended("the file-system helper ended");
            return;
        }
        m_frames.feed(piece, static_cast<std::size_t>(got));
        char kind = 0;
        std::string_view data;
        while (m_frames.next(kind, data)) {
            if (kind == frames::kDone || kind == frames::kFailed) {
                ended(kind == frames::kDone ? std::string() : std::string(data));
                return;
            }
            const bool isDirectory = kind == frames::kDirectory;
            m_heard.emplace_back(data, isDirectory);
            for (FolderListener* listener : std::vector<FolderListener*>(m_listeners))
                if (listening(listener))
                    listener->entry(data, isDirectory);
        }
    }
    for (FolderListener* listener : std::vector<FolderListener*>(m_listeners))
        if (listening(listener))
            listener->batchEnded();
}

void SharedFolderReading::ended(const std::string& problem)
{
    m_ended = true;
    m_problem = problem;
    m_notifier->setEnabled(false);
    // Both lists of a folder ask for it in one turn, one after the other: the second hears
    // what the first did, and the file system is read once.
    m_host.m_endedThisTurn.push_back(shared_from_this());
    const std::vector<FolderListener*> listeners = m_listeners;
    for (FolderListener* listener : listeners)
        if (listening(listener))
            listener->ended(problem);
}

std::unique_ptr<FolderReading> ShieldedHost::readFolder(const std::string& directory,
                                                        FolderListener& listener)
{
    // A reading under way is kept alive by the handles of its listeners.
    std::shared_ptr<SharedFolderReading> reading;
    if (const auto found = m_readings.find(directory); found != m_readings.end()) {
        reading = found->second->shared_from_this();
    } else {
        int descriptor = fshelper::takeAhead(fshelper::Question::Folder, directory);
        if (descriptor < 0)
            descriptor = fshelper::ask(fshelper::Question::Folder, directory);
        if (descriptor < 0)
            return OsHost::readFolder(directory, listener);
        reading = std::make_shared<SharedFolderReading>(*this, directory, descriptor);
    }
    reading->join(listener);
    // A folder that answers within the moment is read whole before this returns, as it was
    // when the lists read it themselves: keys that follow find its rows there.
    const auto begun = std::chrono::steady_clock::now();
    if (m_momentLeft > std::chrono::steady_clock::duration::zero())
        reading->takeUntil(begun + m_momentLeft);
    m_momentLeft -= std::min<std::chrono::steady_clock::duration>(
        m_momentLeft, std::chrono::steady_clock::now() - begun);
    return std::make_unique<SharedReadingHandle>(std::move(reading), listener);
}

} // namespace dk
