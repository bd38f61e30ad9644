#pragma once

#include "command_line.h"

#include <functional>
#include <string>

class QCheckBox;

namespace dk {

class DirectoryList;
class EntryBox;
class FileList;
class Host;

// The window-level values the tool clicks write, kept from one click to the next.
struct ToolValues
{
    std::string ShortTarget;
    ProcessCommand CommandLine;
    std::string NamePart;
    std::string PaletteFile;
};

// The Click handlers of `sv`, `bg` and `tv`, and the palette option beside them.
class ToolLauncher
{
public:
    using ShortFileNameOperation = std::function<std::string(std::string FileName)>;

    ToolLauncher(Host& host, const DirectoryList& Dir1, const FileList& file1,
                 const QCheckBox& Check1, EntryBox& SaveNumber, const std::string& SaveStateDir,
                 ToolValues& values, ShortFileNameOperation GetShortFileName);

    // The slot list's step of the load sequence.
    void appendSlotEntries();

    void onCheck1Click();
    void onSvClick();
    void onBgClick();
    void onTvClick();

private:
    void startTool(Tool tool);
    int check1Value() const;

    Host& m_host;
    const DirectoryList& m_Dir1;
    const FileList& m_file1;
    const QCheckBox& m_Check1;
    EntryBox& m_SaveNumber;
    const std::string& m_SaveStateDir;
    ToolValues& m_values;
    ShortFileNameOperation m_GetShortFileName;
};

} // namespace dk
