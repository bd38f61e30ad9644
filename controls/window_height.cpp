#include "controls/window_height.h"

#include <QWidget>
#include <algorithm>

namespace dk {

int clientHeightFor(int windowHeight, int frameExtra, int laidOutClientHeight)
{
    if (frameExtra <= 0)
        return laidOutClientHeight;
    // With 480 asked and a frame of 30 the client gets 450; laid out at 460 it keeps 460.
    return std::max(laidOutClientHeight, windowHeight - frameExtra);
}

int reportedFrameExtra(const QWidget& window)
{
    return window.frameGeometry().height() - window.geometry().height();
}

void applyWindowHeight(QWidget& window, int windowHeight, int laidOutClientHeight, int frameExtra)
{
    window.setFixedHeight(clientHeightFor(windowHeight, frameExtra, laidOutClientHeight));
}

} // namespace dk
