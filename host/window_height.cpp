#include "window_height.h"

#include <QWidget>
#include <algorithm>

namespace dk {

void applyWindowHeight(QWidget& window, int twips)
{
    const int frameExtra = window.frameGeometry().height() - window.geometry().height();
    const int clientHeight = std::max(kLaidOutClientHeight, twips / 15 - frameExtra);
    window.setFixedHeight(clientHeight);
}

} // namespace dk
