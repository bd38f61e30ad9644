#pragma once

class QWidget;

namespace dk {

// The laid-out client height, which no title bar may eat into.
inline constexpr int kLaidOutClientHeight = 298;

// Sets the whole window's height (frame included) in twips: the client gets that height
// less the frame the platform reports, never less than the laid-out client height.
void applyWindowHeight(QWidget& window, int twips);

} // namespace dk
