#include "launcher/tool_click.h"

#include "host/host.h"
#include "host/paths.h"
#include "launcher/error_policy.h"
#include "launcher/palette.h"
#include "launcher/short_file_name.h"

namespace dk {

ToolValues clickTool(Tool tool, const ToolClickInputs& inputs, ToolValues previous, Host& host,
                     const StartFailed& startFailed)
{
    ToolValues values = std::move(previous);
    ErrorPolicy policy;
    std::string TargetPath;
    policy.run([&] { TargetPath = paths::join(inputs.directoryPath, inputs.selectedName); });
    // A host that gives no short name makes this empty; the previous target stays only when the
    // call throws.
    policy.run([&] { values.ShortTarget = GetShortFileName(TargetPath, host); });
    if (tool == Tool::SpriteViewer) {
        policy.run([&] {
            PaletteSource palette =
                derivePalette(values.ShortTarget, inputs.slotPosition, inputs.SaveStateDir);
            values.NamePart = std::move(palette.NamePart);
            values.PaletteFile = std::move(palette.PaletteFile);
        });
    }
    policy.run([&] {
        // If reading the option raised an error, the test would count as passed and the palette
        // argument would be added.
        const bool withPalette =
            tool == Tool::SpriteViewer && policy.passes([&] { return inputs.Check1 == 1; });
        values.CommandLine = clickCommand(
            tool, {values.ShortTarget, withPalette, inputs.slotPosition, inputs.SaveStateDir},
            values.PaletteFile);
    });
    policy.run([&] {
        try {
            startToolCommand(values.CommandLine, host);
        } catch (const std::exception& error) {
            // The listener runs inside the policy's step, so a standard exception it throws is
            // swallowed too; the rethrow hands the start's error to the policy.
            if (startFailed)
                startFailed(error);
            throw;
        }
    });
    return values;
}

const std::vector<std::string>& slotEntries()
{
    // An entry's index is the slot position that the palette's extension is made from: 0 is "ZST"
    // and ".zst", 3 is "ZS3" and ".zs3".
    static const std::vector<std::string> entries = {
        "ZST", "ZS1", "ZS2", "ZS3", "ZS4", "ZS5", "ZS6", "ZS7", "ZS8", "ZS9",
    };
    return entries;
}

bool slotListEnabled(int Check1)
{
    return Check1 == 1;
}

} // namespace dk
