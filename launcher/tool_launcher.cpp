#include "tool_launcher.h"

#include "directory_list.h"
#include "entry_box.h"
#include "error_policy.h"
#include "file_list.h"
#include "host.h"
#include "palette.h"
#include "paths.h"

#include <QCheckBox>
#include <array>

namespace dk {

namespace {

constexpr std::array<const char*, 10> kSlotEntries = {
    "ZST", "ZS1", "ZS2", "ZS3", "ZS4", "ZS5", "ZS6", "ZS7", "ZS8", "ZS9",
};

} // namespace

ToolLauncher::ToolLauncher(Host& host, const DirectoryList& Dir1, const FileList& file1,
                           const QCheckBox& Check1, EntryBox& SaveNumber,
                           const std::string& SaveStateDir, ToolValues& values,
                           ShortFileNameOperation GetShortFileName)
    : m_host(host), m_Dir1(Dir1), m_file1(file1), m_Check1(Check1), m_SaveNumber(SaveNumber),
      m_SaveStateDir(SaveStateDir), m_values(values),
      m_GetShortFileName(std::move(GetShortFileName))
{
}

void ToolLauncher::appendSlotEntries()
{
    for (const char* entry : kSlotEntries)
        m_SaveNumber.appendEntry(QString::fromLatin1(entry));
}

void ToolLauncher::onCheck1Click()
{
    m_SaveNumber.setEnabled(check1Value() == 1);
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

void ToolLauncher::startTool(Tool tool)
{
    ErrorPolicy policy;
    std::string TargetPath;
    policy.run([&] { TargetPath = paths::join(m_Dir1.path(), m_file1.fileName()); });
    policy.run([&] { m_values.ShortTarget = m_GetShortFileName(TargetPath); });
    if (tool == Tool::SpriteViewer) {
        policy.run([&] {
            PaletteSource palette =
                derivePalette(m_values.ShortTarget, m_SaveNumber.position(), m_SaveStateDir);
            m_values.NamePart = std::move(palette.NamePart);
            m_values.PaletteFile = std::move(palette.PaletteFile);
        });
    }
    policy.run([&] {
        const bool withPalette =
            tool == Tool::SpriteViewer && policy.passes([&] { return check1Value() == 1; });
        m_values.CommandLine = clickCommand(
            tool, {m_values.ShortTarget, withPalette, m_SaveNumber.position(), m_SaveStateDir},
            m_values.PaletteFile);
    });
    policy.run([&] { m_host.startProcess(m_values.CommandLine, kShowNormal); });
}

int ToolLauncher::check1Value() const
{
    return m_Check1.isChecked() ? 1 : 0;
}

} // namespace dk
