// From a Sprite View click on a DOS tool to the tool running in DOSBox for Windows, against
// that DOSBox started directly by CreateProcessW in a folder laid out beforehand with the
// same entries and the same arguments, rounds taking turns (run under Wine here). The tool
// is the DOS stand-in; the moment it runs is its first file operation (it creates
// DOSTOOLS.LOG in its folder, a few thousand instructions in), seen by asking for the file
// again and again. Each DOSBox is waited for to end before the next start, the click's
// until its private folder is gone (by the remover, a second start of this program, as
// dunekite.exe's go).
//
//   bench_dos_windows.exe rounds stand-in
// DOSBox is the one beside this program, as dunekite.exe's would be.
#include "click_window.h"
#include "host/os_host.h"
#include "host/windows/windows_api.h"
#include "launcher/dos_start_plan.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kRecord = "DOSTOOLS.LOG";

double millisecondsBetween(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Whether `holds` came true within 60 s; the moment it was first seen so.
std::optional<Clock::time_point> whenHolds(const std::function<bool()>& holds)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        if (holds())
            return Clock::now();
        ::Sleep(1);
    }
    return std::nullopt;
}

std::wstring wide(const std::string& text)
{
    return QString::fromStdString(text).toStdWString();
}

// Quoted as the C runtime takes its arguments apart; none of DOSBox's here holds a quote.
std::wstring commandLine(const std::string& program, const std::vector<std::string>& arguments)
{
    std::wstring line = L"\"" + wide(program) + L"\"";
    for (const std::string& argument : arguments)
        line += argument.find(' ') == std::string::npos ? L" " + wide(argument)
                                                        : L" \"" + wide(argument) + L"\"";
    return line;
}

HANDLE startIn(const std::string& folder, const std::string& program,
               const std::vector<std::string>& arguments)
{
    std::wstring line = commandLine(program, arguments);
    const std::wstring directory = wide(folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          directory.c_str(), &startup, &started))
        return nullptr;
    ::CloseHandle(started.hThread);
    return started.hProcess;
}

// The click's own layout: a private folder of its own with a link to the tool's folder, or,
// where no folder link can be made (Wine), one inside the tool's folder.
std::string layOut(dk::OsHost& host, dk::DosStartRequest request, dk::DosStartPlan& plan)
{
    plan = dk::planDosStart(request);
    std::string folder = host.makePrivateFolder();
    std::vector<dk::FolderEntry> made;
    try {
        for (const dk::FolderEntry& entry : plan.entries) {
            host.makeEntry(folder, entry);
            made.push_back(entry);
        }
        return folder;
    } catch (const dk::FolderLinkRefused&) {
        host.removeMade(folder, made);
    }
    request.insideToolFolder = true;
    plan = dk::planDosStart(request);
    folder = host.makePrivateFolderIn(request.toolFolder);
    for (const dk::FolderEntry& entry : plan.entries)
        host.makeEntry(folder, entry);
    return folder;
}

int privateFoldersIn(const QString& folder)
{
    return static_cast<int>(
        QDir(folder)
            .entryList({QStringLiteral("DK*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
            .size());
}

} // namespace

int main(int argc, char* argv[])
{
    // As dunekite.exe does, so that its clicks' folders go by the same remover.
    if (const std::optional<int> status =
            dk::os::serveAsRemover(dk::os::programArguments(argc, argv)))
        return *status;
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_dos_windows rounds stand-in\n");
        return 2;
    }
    const int rounds = std::max(3, std::atoi(argv[1]));
    QTemporaryDir dir;
    const std::string top = QDir::toNativeSeparators(dir.path()).toStdString();
    if (!dir.isValid() || !QFile::copy(QString::fromLocal8Bit(argv[2]), dir.filePath("sv.exe"))) {
        std::fprintf(stderr, "cannot lay out the DOS tool\n");
        return 1;
    }
    for (const char* name : {"GAME.SMC", "dunekite.ini"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write("C:\\\r\n") < 0)
            return 1;
    }
    QDir::setCurrent(dir.path());

    dk::OsHost host;
    const std::optional<dk::DosBox> dosBox = host.findDosBox();
    if (!dosBox) {
        std::fprintf(stderr, "bench_dos_windows: no DOSBox beside this program\n");
        return 1;
    }
    dk::DosStartRequest request{top, "sv.exe", top + "\\GAME.SMC", std::nullopt,
                                dk::dosBoxFlavour(*dosBox), dosBox->userSettings};
    dk::DosStartPlan plan;
    const std::string prepared = layOut(host, request, plan);
    const int preparedHere = privateFoldersIn(dir.path());

    dk::bench::ClickWindow window;
    if (!window.showWithSelected(QStringLiteral("GAME.SMC")))
        return 1;
    const std::wstring record = wide(top + "\\" + kRecord);
    const auto recordThere = [&] {
        return ::GetFileAttributesW(record.c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    const auto clickFolderGone = [&] {
        app.processEvents();
        return privateFoldersIn(dir.path()) == preparedHere;
    };

    std::vector<double> clicks, clickReturns, peers, peerReturns;
    for (int round = 0; round < rounds; ++round) {
        ::DeleteFileW(record.c_str());
        auto start = Clock::now();
        window.clickSpriteView();
        const auto returned = Clock::now();
        const std::optional<Clock::time_point> clickRan = whenHolds(recordThere);
        if (!clickRan || !whenHolds(clickFolderGone)) {
            std::fprintf(stderr, "bench_dos_windows: the click's tool never ran or ended\n");
            return 1;
        }
        clicks.push_back(millisecondsBetween(start, *clickRan));
        clickReturns.push_back(millisecondsBetween(start, returned));

        ::DeleteFileW(record.c_str());
        start = Clock::now();
        const HANDLE peer = startIn(prepared, dosBox->program, plan.arguments);
        const auto started = Clock::now();
        const std::optional<Clock::time_point> peerRan = whenHolds(recordThere);
        if (peer != nullptr) {
            ::WaitForSingleObject(peer, 60000);
            ::CloseHandle(peer);
        }
        if (!peerRan) {
            std::fprintf(stderr, "bench_dos_windows: DOSBox started directly never ran the tool\n");
            return 1;
        }
        peers.push_back(millisecondsBetween(start, *peerRan));
        peerReturns.push_back(millisecondsBetween(start, started));
    }
    std::vector<dk::FolderEntry> made = plan.leftByDosBox;
    made.insert(made.end(), plan.entries.begin(), plan.entries.end());
    host.removeMade(prepared, made);

    const double click = median(clicks);
    const double direct = median(peers);
    std::printf("click to the DOS tool running in DOSBox for Windows (%s, medians of %d): "
                "Sprite View click %.1f ms; DOSBox started directly in a prepared folder with "
                "the same arguments %.1f ms, ratio %.3f, ours %.1f ms; the click returned after "
                "%.2f ms (private folder laid out, DOSBox started), CreateProcessW of DOSBox "
                "after %.2f ms\n",
                dosBox->program.c_str(), rounds, click, direct, click / direct, click - direct,
                median(clickReturns), median(peerReturns));
    return 0;
}
