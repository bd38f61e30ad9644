#include "window_height.h"

#include <QWidget>
#include <algorithm>

namespace dk {

void applyWindowHeight(QWidget& window, int twips)
{
    // Before the window manager has framed the window (and where there is none), the
    // platform reports no frame: the client then keeps its laid-out height.
    const int frameExtra = window.frameGeometry().height() - window.geometry().height();
    const int clientHeight = frameExtra > 0
                                 ? std::max(kLaidOutClientHeight, twips / 15 - frameExtra)
                                 : kLaidOutClientHeight;
    window.setFixedHeight(clientHeight);
}

} // namespace dk
