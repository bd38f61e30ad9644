#include "dropped_path.h"

#include "wide_path.h"

#include <QDir>

namespace dk {

std::string droppedPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    return os::hostPathOfWide(QDir::toNativeSeparators(url.toLocalFile()).toStdWString());
}

} // namespace dk
