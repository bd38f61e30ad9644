#include "host/dropped_path.h"

namespace dk {

std::string droppedPath(const QUrl& url)
{
    // A file URL of another host names that host's file, not ours of the same path.
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
        return {};
    // The path as the URL carries it, percent-escapes undone byte for byte: decoding it to
    // text first would turn the bytes of a name that is no valid UTF-8 into U+FFFD.
    const QByteArray escaped = url.path(QUrl::FullyEncoded).toLatin1();
    return QByteArray::fromPercentEncoding(escaped).toStdString();
}

} // namespace dk
