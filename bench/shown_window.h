#pragma once

#include <functional>
#include <optional>

namespace dk::bench {

// The windows a start-up benchmark shows, each in a process of its own: DuneKite's window
// with its load sequence, and bare Qt windows of the same size, empty or holding the same
// kinds of controls (two lists, three combo boxes, a check box, six plain widgets).
enum class StartWindow { DuneKite, Empty, Controls };

// The command-line word that asks a benchmark's own program for a window ("--dunekite",
// "--empty", "--controls"), and back; none for any other word.
const char* wordFor(StartWindow window);
std::optional<StartWindow> windowNamed(const char* word);

// Starts Qt, makes the window, shows it and handles events one by one until the window
// system exposes it (at most 10 s); then calls shown, which may end the process. Returns
// the process's exit code: 0 when the window was exposed.
int showWindow(int argc, char* argv[], StartWindow window, const std::function<void()>& shown = {});

} // namespace dk::bench
