#include "launcher/tool_launcher.h"

#include "controls/entry_box.h"
#include "host/host.h"

#include <QCheckBox>

namespace dk {

ToolLauncher::ToolLauncher(Host& host, BrowserSelection browser, const QCheckBox& Check1,
                           EntryBox& SaveNumber, const std::string& SaveStateDir,
                           ToolValues& values)
    : m_host(host), m_browser(std::move(browser)), m_Check1(Check1), m_SaveNumber(SaveNumber),
      m_SaveStateDir(SaveStateDir), m_values(values)
{
    m_host.onStartReport([this](const std::string& report) { tell(m_notices.forReport(report)); });
    m_host.onStartFailure(
        [this](const std::exception& error) { tell(m_notices.forFailedStart(error)); });
}

ToolLauncher::~ToolLauncher()
{
    m_host.onStartReport({});
    m_host.onStartFailure({});
}

void ToolLauncher::appendSlotEntries()
{
    // The order must be kept: the picked position, not the entry's text, selects the save state's
    // extension.
    for (const std::string& entry : slotEntries())
        m_SaveNumber.appendEntry(QString::fromStdString(entry));
}

void ToolLauncher::prepareToolStarts()
{
    m_host.prepareWineStart([&host = m_host] { return firstWineTool(toolPrograms(), host); });
}

void ToolLauncher::onCheck1Click()
{
    m_SaveNumber.setEnabled(slotListEnabled(check1Value()));
}

void ToolLauncher::onSvClick()
{
    startTool(Tool::SpriteViewer);
}

void ToolLauncher::onBgClick()
{
    startTool(Tool::BackgroundMapper);
}

void ToolLauncher::onTvClick()
{
    startTool(Tool::TileViewer);
}

// The click's values are read here, when it is made; its file-system steps (the short
// form, the tool lookup and its first bytes, the start) run where a hung file system holds
// only them, each click after the one before, however late its file system answers. What
// it leaves, and what the user is told of a failed start, come back to this thread.
void ToolLauncher::startTool(Tool tool)
{
    const ToolClickInputs inputs{m_browser.directoryPath(), m_browser.selectedName(), check1Value(),
                                 m_SaveNumber.position(), m_SaveStateDir};
    auto outcome = std::make_shared<ClickOutcome>();
    m_host.runInOrder(
        [tool, inputs, outcome, last = m_lastClick, &host = m_host] {
            *last =
                clickTool(tool, inputs, std::move(*last), host, [&outcome](const std::exception&) {
                    outcome->failure = std::current_exception();
                });
            outcome->values = *last;
        },
        [this, outcome, alive = std::weak_ptr<bool>(m_alive)] {
            if (alive.expired())
                return;
            m_values = outcome->values;
            if (!outcome->failure)
                return;
            try {
                std::rethrow_exception(outcome->failure);
            } catch (const std::exception& error) {
                tell(m_notices.forFailedStart(error));
            }
        });
}

void ToolLauncher::tell(const std::optional<std::string>& text)
{
    if (text)
        m_host.messageBox(*text, MessageBoxStyle::Ok, "");
}

int ToolLauncher::check1Value() const
{
    return m_Check1.isChecked() ? 1 : 0;
}

} // namespace dk
