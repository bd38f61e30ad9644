#pragma once

#include "launcher/command_line.h"
#include "launcher/tool_start.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace dk {

class Host;

// The window-level values the tool clicks write, kept from one click to the next.
struct ToolValues
{
    std::string ShortTarget;
    ToolCommand CommandLine;
    std::string NamePart;
    std::string PaletteFile;
};

// What a tool click reads from the controls and the window, as plain values.
struct ToolClickInputs
{
    std::string directoryPath; // the directory list's path
    std::string selectedName;  // the file list's selected file name; empty for none
    int Check1 = 0;            // the palette option's value: 1 when ticked
    int slotPosition = -1;     // the slot list's picked entry; -1 for none
    std::string SaveStateDir;
};

// Hears of the error a tool's start raised, before the click goes on without it. Whether
// the user is told is its decision (StartNotices).
using StartFailed = std::function<void(const std::exception& error)>;

// The Click handler of `sv`, `bg` or `tv`: joins the target path, asks for its short form,
// derives the palette (Sprite View), builds the command line and starts it, asking the
// host for the short form and the start. Every step is tried once, in order; a step that
// raises an error keeps what it was to assign as it was in `previous`, and nothing is
// reported, but for the start's error, which goes to `startFailed` (may be empty).
// Returns the values the click leaves.
ToolValues clickTool(Tool tool, const ToolClickInputs& inputs, ToolValues previous, Host& host,
                     const StartFailed& startFailed = {});

// The slot list's entries, appended at load in this order.
const std::vector<std::string>& slotEntries();

// The Click handler of `Check1`: whether the slot list is enabled for the box's value.
bool slotListEnabled(int Check1);

} // namespace dk
