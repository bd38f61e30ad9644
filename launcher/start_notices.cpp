#include "start_notices.h"

#include "os.h"
#include "wine_start_items.h"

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

// ASCII letters only: Wine folds more, but a name that differs by another letter is
// still told apart by the plain sentence.
bool sameButForCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> StartNotices::forFailedStart(const std::exception& error)
{
    const auto* missing = dynamic_cast<const WineMissing*>(&error);
    if (missing == nullptr || m_toldWhatIsMissing)
        return std::nullopt;
    m_toldWhatIsMissing = true;
    return missingText(*missing);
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
