#include "host/fs_helper_answers.h"

#include "host/helper_frames.h"
#include "host/os.h"
#include "host/os_entries.h"
#include "host/os_host.h"

#include <cerrno>
#include <unistd.h>

namespace dk::fshelper {

namespace {

// Frames go out in pieces of this size at most; a folder's names go out batch by batch as
// the system gives them, so that a slow folder's first names are shown while the rest are
// still read.
constexpr std::size_t kPiece = 64 * 1024;

class Answer
{
public:
    explicit Answer(int descriptor) : m_descriptor(descriptor) {}

    void add(char kind, std::string_view data)
    {
        frames::append(m_out, kind, data);
        if (m_out.size() >= kPiece)
            send();
    }

    void send()
    {
        std::size_t sent = 0;
        while (sent < m_out.size()) {
            const ssize_t written = ::write(m_descriptor, m_out.data() + sent, m_out.size() - sent);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                ::_exit(0); // nobody listens any more
            sent += static_cast<std::size_t>(written);
        }
        m_out.clear();
    }

private:
    int m_descriptor;
    std::string m_out;
};

void answerFolder(Answer& answer, const std::string& path)
{
    os::forEachTypedEntry(
        path,
        [&answer](std::string_view name, bool isDirectory) {
            answer.add(isDirectory ? frames::kDirectory : frames::kFile, name);
        },
        [&answer] { answer.send(); });
}

void answerStatus(Answer& answer, const std::string& path)
{
    OsHost host;
    const os::PathStatus status = host.pathStatus(path);
    answer.add(frames::kStatus, encodeStatus({status.exists, status.readable, status.directory,
                                              status.hidden, status.problem}));
}

void answerRead(Answer& answer, const std::string& path)
{
    os::InputFile file(path);
    std::string piece(kPiece - 16, '\0');
    for (;;) {
        const std::size_t got = file.read(piece.data(), piece.size());
        if (got == 0)
            break;
        answer.add(frames::kBytes, std::string_view(piece).substr(0, got));
    }
    file.close();
}

// Every file of that name in the order looked for, each sent as it is found: which one
// is the tool is the launcher's to say, which may take the first and stop listening while
// a later folder on the way still hangs.
void answerProgram(Answer& answer, const std::string& name)
{
    OsHost host;
    host.findProgram(name, [&answer](const std::string& file, bool executable) {
        answer.add(frames::kProgram, (executable ? "1" : "0") + file);
        answer.send();
        return false;
    });
}

void answerDosBox(Answer& answer)
{
    OsHost host;
    const std::optional<DosBox> found = host.findDosBox();
    answer.add(frames::kProgram,
               found ? (found->userSettings ? "1" : "0") + found->program : std::string());
}

void answerWine32(Answer& answer)
{
    OsHost host;
    answer.add(frames::kProgram, host.wineHas32BitPart() ? "1" : "0");
}

void answerFileStart(Answer& answer, const std::string& question)
{
    const std::size_t cut = question.find('\n');
    const std::size_t most = std::stoul(question.substr(0, cut));
    OsHost host;
    const std::optional<FileStart> start = host.readFileStart(question.substr(cut + 1), most);
    if (!start)
        throw HostError("cannot read the file");
    answer.add(frames::kBytes, std::to_string(start->size) + "\n" + start->bytes);
}

void answerShortPath(Answer& answer, const std::string& path)
{
    OsHost host;
    const std::optional<std::string> form = host.shortPathName(path);
    answer.add(frames::kProgram, form ? "1" + *form : std::string("0"));
}

} // namespace

void answerQuestion(int descriptor, Question question, const std::string& path)
{
    Answer answer(descriptor);
    try {
        switch (question) {
        case Question::Folder:
            answerFolder(answer, path);
            break;
        case Question::Status:
            answerStatus(answer, path);
            break;
        case Question::Read:
            answerRead(answer, path);
            break;
        case Question::Program:
            answerProgram(answer, path);
            break;
        case Question::FileStart:
            answerFileStart(answer, path);
            break;
        case Question::DosBox:
            answerDosBox(answer);
            break;
        case Question::Wine32:
            answerWine32(answer);
            break;
        case Question::ShortPath:
            answerShortPath(answer, path);
            break;
        }
        answer.add(frames::kDone, {});
    } catch (const std::exception& error) {
        answer.add(frames::kFailed, error.what());
    }
    answer.send();
}

} // namespace dk::fshelper
