#pragma once

#include <string>

namespace dk {

class Host;

// The host's short (8.3) form of FileName; empty text when the host gives none.
std::string GetShortFileName(std::string FileName, Host& host);

} // namespace dk
