#pragma once

#include <QPixmap>

namespace dk {

// The small folders of the directory list, drawn here so that they look the same under
// every style and platform: open for the directories from the root down to the current
// one, closed for its subdirectories.
QPixmap drawFolder(bool open);

} // namespace dk
