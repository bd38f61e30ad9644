#pragma once

class QWidget;

namespace dk {

// The client height that gives the whole window (frame included) `windowHeight` pixels:
// that height less the frame's extra height, never less than the laid-out client height,
// which no title bar may eat into. Without a frame (frameExtra 0 or less) the client
// keeps its laid-out height.
int clientHeightFor(int windowHeight, int frameExtra, int laidOutClientHeight);

// The extra height the platform reports for the window's frame: none before the window
// manager has framed the window, and none where there is no window manager.
int reportedFrameExtra(const QWidget& window);

// Sets the whole window's height (frame included) in pixels, for the frame it has.
void applyWindowHeight(QWidget& window, int windowHeight, int laidOutClientHeight, int frameExtra);

} // namespace dk
