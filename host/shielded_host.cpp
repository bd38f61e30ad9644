#include "host/shielded_host.h"

#include "host/shared_folder_reading.h"

#include "host/fs_helper.h"
#include "host/helper_frames.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <cerrno>
#include <unistd.h>
#include <utility>

namespace dk {

namespace {

using Clock = std::chrono::steady_clock;

// One helper's answer, taken frame by frame, its descriptor closed at the end.
class AnswerStream
{
public:
    explicit AnswerStream(int descriptor) : m_descriptor(descriptor) {}
    ~AnswerStream()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    AnswerStream(const AnswerStream&) = delete;
    AnswerStream& operator=(const AnswerStream&) = delete;

    // The next frame, waited for until the deadline; false when none came by then, or the
    // helper ended without a whole answer.
    bool next(char& kind, std::string& data, Clock::time_point deadline)
    {
        std::string_view frame;
        while (!m_frames.next(kind, frame)) {
            if (!fshelper::waitReadable(m_descriptor, deadline))
                return false;
            char piece[64 * 1024];
            const ssize_t got = ::read(m_descriptor, piece, sizeof piece);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got <= 0)
                return false;
            m_frames.feed(piece, static_cast<std::size_t>(got));
        }
        data.assign(frame);
        return true;
    }

private:
    int m_descriptor;
    frames::Reader m_frames;
};

os::PathStatus statusOf(const fshelper::StatusAnswer& answer)
{
    return {answer.exists, answer.readable, answer.directory, answer.hidden, answer.problem};
}

} // namespace

ShieldedHost::ShieldedHost()
{
    // A turn's moment is spent once the handlers of that turn are done: the loop is about
    // to wait for the next event.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                         [this] { endTurn(); });
}

void ShieldedHost::endTurn()
{
    m_momentLeft = kMoment;
    for (const std::shared_ptr<SharedFolderReading>& reading : std::exchange(m_endedThisTurn, {}))
        reading->retire();
}

// A lookup that hangs must not keep the program: its wait ends here, and the thread with it.
ShieldedHost::~ShieldedHost()
{
    m_ended = true;
    fshelper::stopWaiting();
    {
        const std::lock_guard<std::mutex> lock(m_workLock);
        m_ending = true;
        m_work.clear();
    }
    m_workCame.notify_all();
    if (m_working.joinable())
        m_working.join();
    if (m_preparing.joinable())
        m_preparing.join();
}

void ShieldedHost::runInOrder(std::function<void()> work, std::function<void()> done)
{
    {
        const std::lock_guard<std::mutex> lock(m_workLock);
        m_work.emplace_back(std::move(work), std::move(done));
    }
    m_workCame.notify_one();
    if (!m_working.joinable())
        m_working = std::thread([this] { runWork(); });
}

void ShieldedHost::runWork()
{
    for (;;) {
        std::pair<std::function<void()>, std::function<void()>> next;
        {
            std::unique_lock<std::mutex> lock(m_workLock);
            m_workCame.wait(lock, [this] { return m_ending || !m_work.empty(); });
            if (m_ending)
                return;
            next = std::move(m_work.front());
            m_work.pop_front();
        }
        next.first();
        QMetaObject::invokeMethod(qApp, std::move(next.second), Qt::QueuedConnection);
    }
}

std::optional<std::string> ShieldedHost::shortPathName(const std::string& longPath)
{
    if (longPath.empty())
        return std::nullopt;
    const int descriptor = fshelper::ask(fshelper::Question::ShortPath, longPath);
    if (descriptor < 0)
        return QtHost::shortPathName(longPath);
    AnswerStream answer(descriptor);
    char kind = 0;
    std::string data;
    if (!answer.next(kind, data, Clock::time_point::max()) || kind != frames::kProgram ||
        data.empty() || data[0] != '1')
        return std::nullopt;
    return data.substr(1);
}

void ShieldedHost::startProcess(const ProcessCommand& command, WindowStyle windowStyle)
{
    if (m_ended)
        throw HostError("cannot start " + command.program + ": DuneKite is ending");
    QtHost::startProcess(command, windowStyle);
}

void ShieldedHost::sendWineRequest(const std::string& tool, const std::string& toolFile,
                                   const std::string& request)
{
    if (m_ended)
        throw HostError("cannot start " + tool + ": DuneKite is ending");
    // The click's thread hands the request over (the helper's state is locked); the watch
    // on it and its news belong to the user-interface thread, and go with the host.
    try {
        OsHost::sendWineRequest(tool, toolFile, request);
    } catch (const HostError&) {
        QMetaObject::invokeMethod(
            uiContext(), [this] { watchStarts(); }, Qt::QueuedConnection);
        throw;
    }
    QMetaObject::invokeMethod(
        uiContext(), [this] { afterWineRequest(); }, Qt::QueuedConnection);
}

void ShieldedHost::prepareWineStart(std::function<std::string()> wineTool)
{
    if (m_preparing.joinable())
        return;
    m_preparing =
        std::thread([this, wineTool = std::move(wineTool)] { OsHost::prepareWineStart(wineTool); });
}

std::optional<os::PathStatus> ShieldedHost::boundedStatus(const std::string& path)
{
    const int descriptor = fshelper::ask(fshelper::Question::Status, path);
    if (descriptor < 0)
        return OsHost::pathStatus(path);
    AnswerStream answer(descriptor);
    const Clock::time_point begun = Clock::now();
    char kind = 0;
    std::string data;
    const bool answered =
        m_momentLeft > Clock::duration::zero() && answer.next(kind, data, begun + m_momentLeft);
    m_momentLeft -= std::min<Clock::duration>(m_momentLeft, Clock::now() - begun);
    if (!answered || kind != frames::kStatus)
        return std::nullopt;
    return statusOf(fshelper::decodeStatus(data));
}

bool ShieldedHost::isDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    const std::optional<os::PathStatus> status = boundedStatus(path);
    return !status || status->directory;
}

os::PathStatus ShieldedHost::pathStatus(const std::string& path)
{
    if (path.empty())
        return OsHost::pathStatus(path);
    if (std::optional<os::PathStatus> status = boundedStatus(path))
        return *status;
    return {true, false, false, false, "Its file system does not answer"};
}

void ShieldedHost::readFile(const std::string& name,
                            const std::function<void(const os::ByteSource& source)>& read)
{
    int descriptor = fshelper::takeAhead(fshelper::Question::Read, name);
    if (descriptor < 0)
        descriptor = fshelper::ask(fshelper::Question::Read, name);
    if (descriptor < 0) {
        OsHost::readFile(name, read);
        return;
    }
    AnswerStream answer(descriptor);
    std::string piece;
    std::size_t given = 0;
    bool whole = false;
    read([&](char* buffer, std::size_t capacity) -> std::size_t {
        while (given == piece.size() && !whole) {
            char kind = 0;
            if (!answer.next(kind, piece, Clock::now() + kReadBound))
                throw HostError("cannot read " + name + ": its file system does not answer");
            given = 0;
            if (kind == frames::kFailed)
                throw HostError(piece);
            if (kind == frames::kDone) {
                whole = true;
                piece.clear();
            }
        }
        const std::size_t count = std::min(capacity, piece.size() - given);
        std::copy_n(piece.data() + given, count, buffer);
        given += count;
        return count;
    });
}

// The candidates come one by one as the helper finds them; the first that `fits` takes is
// the tool, and the question is dropped there, whatever a later folder on the way does.
std::string ShieldedHost::findProgram(const std::string& program, const ProgramFits& fits)
{
    const int descriptor = fshelper::ask(fshelper::Question::Program, program);
    if (descriptor < 0)
        return QtHost::findProgram(program, fits);
    AnswerStream answer(descriptor);
    char kind = 0;
    std::string data;
    while (answer.next(kind, data, Clock::time_point::max()) && kind == frames::kProgram &&
           !data.empty()) {
        const std::string file = data.substr(1);
        if (fits(file, data[0] == '1'))
            return file;
    }
    return {};
}

std::optional<FileStart> ShieldedHost::readFileStart(const std::string& file, std::size_t most)
{
    const int descriptor =
        fshelper::ask(fshelper::Question::FileStart, std::to_string(most) + "\n" + file);
    if (descriptor < 0)
        return QtHost::readFileStart(file, most);
    AnswerStream answer(descriptor);
    char kind = 0;
    std::string data;
    if (!answer.next(kind, data, Clock::time_point::max()) || kind != frames::kBytes)
        return std::nullopt;
    const std::size_t cut = data.find('\n');
    if (cut == std::string::npos)
        return std::nullopt;
    FileStart start;
    start.size = std::stoull(data.substr(0, cut));
    start.bytes = data.substr(cut + 1, most);
    return start;
}

std::optional<DosBox> ShieldedHost::findDosBox()
{
    const int descriptor = fshelper::ask(fshelper::Question::DosBox, {});
    if (descriptor < 0)
        return QtHost::findDosBox();
    AnswerStream answer(descriptor);
    char kind = 0;
    std::string data;
    if (!answer.next(kind, data, Clock::time_point::max()) || kind != frames::kProgram ||
        data.size() < 2)
        return std::nullopt;
    return DosBox{data.substr(1), data[0] == '1'};
}

bool ShieldedHost::wineHas32BitPart()
{
    const int descriptor = fshelper::ask(fshelper::Question::Wine32, {});
    if (descriptor < 0)
        return QtHost::wineHas32BitPart();
    AnswerStream answer(descriptor);
    char kind = 0;
    std::string data;
    return answer.next(kind, data, Clock::time_point::max()) && kind == frames::kProgram &&
           data == "1";
}

} // namespace dk
