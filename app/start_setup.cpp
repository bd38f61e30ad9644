#include "app/start_setup.h"

#include "app/path_argument.h"
#include "browser/directory_text.h"
#include "config/configuration_read.h"
#include "host/os.h"
#include "host/paths.h"

namespace dk {

namespace {

std::string problemText(const std::string& path, const std::string& reason)
{
    return "DuneKite cannot open \"" + path + "\":\n" + reason;
}

} // namespace

OpenDecision decideOpen(const std::string& path, StartFacts& facts)
{
    OpenDecision decision;
    std::string base;
    if (!paths::isAbsolute(path)) {
        const os::WorkingDirectory working = facts.currentDirectory();
        if (!working.path) {
            decision.problem = problemText(path, working.problem);
            return decision;
        }
        base = *working.path;
    }
    // Resolved as the lists show their paths, and asked about in that form, so that what
    // was checked is what the lists are given.
    const std::string full = path.empty() ? std::string() : absoluteDirectory(path, base);
    const os::PathStatus status =
        full.empty() ? os::PathStatus{false, false, false, false, "No such file or directory"}
                     : facts.pathStatus(full);
    if (!status.exists || !status.readable) {
        decision.problem = problemText(path, status.problem);
        return decision;
    }
    // A root is always a folder, whatever the host says of it.
    const std::vector<std::string> chain = paths::chain(full);
    if (status.directory || chain.size() < 2) {
        decision.target = OpenTarget{full, {}};
        return decision;
    }
    const std::string folder = chain[chain.size() - 2];
    // A file opens in its folder's lists: a folder that cannot be listed shows nothing to
    // select, and the tools would get the folder.
    const os::PathStatus folderStatus = facts.pathStatus(folder);
    if (!folderStatus.readable) {
        decision.problem = problemText(path, "its folder \"" + folder +
                                                 "\" cannot be listed: " + folderStatus.problem);
        return decision;
    }
    decision.target =
        OpenTarget{folder, status.hidden ? std::string() : paths::lastComponent(full)};
    return decision;
}

StartPlan planStart(const std::vector<std::string>& arguments, StartFacts& facts)
{
    StartPlan plan;
    if (arguments.empty()) {
        plan.configurationFile = configurationFileName(false, true, {});
        return plan;
    }
    const bool here = facts.pathStatus(kConfigurationFile).exists;
    plan.configurationFile =
        configurationFileName(true, here, here ? std::string() : facts.programDirectory());
    const ArgumentPath named = argumentPath(arguments.front());
    if (!named.problem.empty()) {
        plan.problem = problemText(arguments.front(), named.problem);
        return plan;
    }
    OpenDecision decision = decideOpen(named.path, facts);
    plan.open = std::move(decision.target);
    plan.problem = std::move(decision.problem);
    return plan;
}

} // namespace dk
