#include "launcher/start_notices.h"

#include "host/os.h"
#include "launcher/start_notice_texts.h"
#include "launcher/tool_start.h"
#include "launcher/wine_start_items.h"
#include "text/case_fold.h"

#include <vector>

namespace dk {

namespace {

std::string missingText(const WineMissing& missing)
{
    std::string text = missing.tool + " is a Windows program.";
    if (missing.noWine)
        text += " Starting it needs Wine: sudo apt install wine";
    if (missing.noHelper) {
        text += missing.noWine ? "\nIt also needs" : " Starting it needs";
        text += " dunekite-wine-start.exe, DuneKite's helper for Wine, which is missing "
                "beside dunekite. DuneKite's build and its package provide it: build "
                "DuneKite again, or install its package again.";
    }
    return text;
}

// Wine's own lines ("wine: ..."), which say why it could not start, among what else it
// printed (the notice of a missing 32-bit part, warnings); the last lines where it wrote
// none such.
std::string winesWords(const std::string& printed)
{
    constexpr std::size_t kLinesShown = 6;
    std::vector<std::string> lines, own;
    std::size_t start = 0;
    while (start < printed.size()) {
        std::size_t end = printed.find('\n', start);
        if (end == std::string::npos)
            end = printed.size();
        std::string line = printed.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty()) {
            if (line.starts_with("wine: ") || line.starts_with("wine client error"))
                own.push_back(line);
            lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    const std::vector<std::string>& shown = own.empty() ? lines : own;
    std::string text;
    for (std::size_t i = shown.size() > kLinesShown ? shown.size() - kLinesShown : 0;
         i < shown.size(); ++i)
        text += (text.empty() ? "" : "\n") + shown[i];
    return text;
}

std::string failedText(const WineFailed& failed)
{
    if (failed.notReading)
        return failed.tool + " was not started: Wine has stopped taking the tools to start, and "
                             "too many clicks are waiting for it already.";
    std::string text = failed.tool + " is a Windows program, and Wine ended before it could "
                                     "start it.";
    const std::string words = winesWords(failed.printed);
    if (words.empty())
        return text + " Wine did not say why.";
    return text + " Wine said:\n\n" + words;
}

// Whether Wine took the other file because it does not tell letter case apart. Both
// paths are compared by DuneKite's one case rule, which covers the letters beyond ASCII
// that Wine ignores the case of too (an accented name is no less a case clash); a folded
// character may take other bytes than its capital, so the lengths may differ. Wine's own
// upper-case table parts from folding on a few signs only (the Kelvin sign, the dotless
// i); there the notice, given after Wine already took the other file, is merely less
// or more specific.
bool sameButForCase(const std::string& a, const std::string& b)
{
    return casefold::folded(a) == casefold::folded(b);
}

std::string dosBoxText(const DosBoxMissing& missing)
{
    return missing.tool + " is a DOS program. " + dosBoxAdvice();
}

std::string sixteenBitText(const SixteenBitLayerMissing& missing)
{
    return missing.tool + " is a 16-bit Windows program. 64-bit Windows cannot run it without a "
                          "16-bit layer such as otvdm.";
}

std::string wine32Text(const Wine32Missing& missing)
{
    return missing.tool + " is a 16-bit Windows program. Wine starts it only with its 32-bit "
                          "part, which is not installed: sudo dpkg --add-architecture i386 && "
                          "sudo apt update && sudo apt install wine wine32:i386";
}

std::string outOfReachText(const FolderOutOfReach& outOfReach)
{
    return outOfReach.tool + " was not started: with no file selected it would be handed the "
                             "folder\n" +
           outOfReach.folder +
           "\nwhich DOSBox could reach only through a link, and that drive makes none. Select "
           "a file in the folder instead.";
}

// The text for an error of the kind E, the first time one comes; nothing for any other.
template <typename E>
std::optional<std::string> once(const std::exception& error, bool& told,
                                std::string (*text)(const E&))
{
    const auto* missing = dynamic_cast<const E*>(&error);
    if (missing == nullptr || told)
        return std::nullopt;
    told = true;
    return text(*missing);
}

} // namespace

std::optional<std::string> StartNotices::forFailedStart(const std::exception& error)
{
    std::optional<std::string> text = once<WineMissing>(error, m_toldWineIsMissing, missingText);
    if (!text)
        text = once<WineFailed>(error, m_toldWineFailed, failedText);
    if (!text)
        text = once<DosBoxMissing>(error, m_toldDosBoxIsMissing, dosBoxText);
    if (!text)
        text = once<Wine32Missing>(error, m_toldWine32IsMissing, wine32Text);
    if (!text)
        text = once<SixteenBitLayerMissing>(error, m_toldSixteenBitIsMissing, sixteenBitText);
    // Each time: it is about the folder of that click, not about what is installed.
    if (const auto* outOfReach = dynamic_cast<const FolderOutOfReach*>(&error); !text && outOfReach)
        text = outOfReachText(*outOfReach);
    return text;
}

std::optional<std::string> StartNotices::forReport(const std::string& report) const
{
    WineRefusal refusal;
    try {
        refusal = parseWineRefusalReport(report);
    } catch (const HostError&) {
        return std::nullopt;
    }
    std::string text = refusal.program + " was not started: Wine would have handed it another "
                                         "file than the one meant.";
    for (const WineRefusal::Path& path : refusal.paths) {
        text += "\n\n" + path.meant + "\ncannot be handed over: ";
        if (path.winesFile.empty())
            text += "Wine names no file for it.";
        else if (sameButForCase(path.meant, path.winesFile))
            text += "a name beside it differs from it only in case, and Wine, which does not tell "
                    "such names apart, takes the other one:\n" +
                    path.winesFile + "\nRename one of the two.";
        else
            text += "Wine takes another file for it:\n" + path.winesFile;
    }
    return text;
}

} // namespace dk
