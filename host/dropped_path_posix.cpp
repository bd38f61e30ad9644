#include "dropped_path.h"

namespace dk {

std::string droppedPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // The path as the URL carries it, percent-escapes undone byte for byte: decoding it to
    // text first would turn the bytes of a name that is no valid UTF-8 into U+FFFD.
    const QByteArray escaped = url.path(QUrl::FullyEncoded).toLatin1();
    return QByteArray::fromPercentEncoding(escaped).toStdString();
}

} // namespace dk
