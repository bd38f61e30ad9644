#pragma once

#include <exception>
#include <optional>
#include <string>

namespace dk {

// What the user is told when a tool click could not start its tool, where the user can
// put it right; every other failed start stays silent, as a missing tool does, and so does
// a tool file that is no program.
// - A tool that is a Windows program, while Wine or DuneKite's helper for it is missing:
//   one box for the whole run, however many clicks fail so.
// - A Windows tool that Wine did not start (its prefix cannot be used, or its helper has
//   stopped taking requests): one box for the whole run too, in Wine's own words.
// - A tool that is a DOS program, while there is no DOSBox: one box for the whole run.
// - A tool that is a 16-bit Windows program, while Wine has no 32-bit part: one box for
//   the whole run; on Windows, where none can run it, one box for the whole run too.
// - A Windows tool whose files Wine would have taken for others (names that differ only
//   in case): one box for every such click, which Wine's helper reports after the click.
// - A DOS tool handed a folder that DOSBox cannot be given without a link, where none can
//   be made: one box for every such click, naming the folder.
class StartNotices
{
public:
    // The text for a start that raised `error`, or nothing.
    std::optional<std::string> forFailedStart(const std::exception& error);

    // The text for a line that Wine's helper reported, or nothing for a line it cannot
    // have written.
    std::optional<std::string> forReport(const std::string& report) const;

private:
    bool m_toldWineIsMissing = false;
    bool m_toldWineFailed = false;
    bool m_toldDosBoxIsMissing = false;
    bool m_toldWine32IsMissing = false;
    bool m_toldSixteenBitIsMissing = false;
};

} // namespace dk
