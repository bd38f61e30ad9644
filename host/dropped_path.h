#pragma once

#include <QUrl>
#include <string>

namespace dk {

// The host's path bytes of a local file's URL, as a file manager's drop carries it; empty
// for a URL that names no local file (another scheme, or a host other than "localhost"). On POSIX
// the name's bytes come from the URL as they are, so that a name that is no valid text still names
// its file.
std::string droppedPath(const QUrl& url);

} // namespace dk
