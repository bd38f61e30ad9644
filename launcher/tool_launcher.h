#pragma once

#include "launcher/start_notices.h"
#include "launcher/tool_click.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;

namespace dk {

class EntryBox;
class Host;

// What the tool clicks read from the file browser, as plain text.
struct BrowserSelection
{
    std::function<std::string()> directoryPath; // the directory list's path
    std::function<std::string()> selectedName;  // the file list's selected file name
};

// The Click handlers of `sv`, `bg` and `tv`, and the palette option beside them: each
// gathers what the click reads from the controls, hands it to the tool click and keeps
// what comes back. What the user is told of a start that failed, or that the host reports
// later, StartNotices decides; it is shown in the host's message box.
class ToolLauncher
{
public:
    ToolLauncher(Host& host, BrowserSelection browser, const QCheckBox& Check1,
                 EntryBox& SaveNumber, const std::string& SaveStateDir, ToolValues& values);
    ~ToolLauncher();
    ToolLauncher(const ToolLauncher&) = delete;
    ToolLauncher& operator=(const ToolLauncher&) = delete;

    // The slot list's step of the load sequence.
    void appendSlotEntries();

    // Once the window is shown: the host may make ready in the background what the
    // tools' starts need, so that the first click is as quick as the others.
    void prepareToolStarts();

    void onCheck1Click();
    void onSvClick();
    void onBgClick();
    void onTvClick();

private:
    void startTool(Tool tool);
    int check1Value() const;
    void tell(const std::optional<std::string>& text);

    struct ClickOutcome
    {
        ToolValues values;
        std::exception_ptr failure; // of the start, for the notices
    };

    Host& m_host;
    // What the last click left, for the next: owned by the clicks' work, in order.
    std::shared_ptr<ToolValues> m_lastClick = std::make_shared<ToolValues>();
    // Gone with the launcher: a click that comes back later finds nobody to tell.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    BrowserSelection m_browser;
    const QCheckBox& m_Check1;
    EntryBox& m_SaveNumber;
    const std::string& m_SaveStateDir;
    ToolValues& m_values;
    StartNotices m_notices;
};

} // namespace dk
