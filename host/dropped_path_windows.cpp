#include "host/dropped_path.h"

#include "host/windows/wide_text.h"

#include <QDir>

namespace dk {

std::string droppedPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    return wide::toUtf8(QDir::toNativeSeparators(url.toLocalFile()).toStdWString());
}

} // namespace dk
