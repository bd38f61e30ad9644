#pragma once

namespace dk {

class Host;

// The Click handlers of `about` and `help`.
void showAboutBox(Host& host);
void showHelpBox(Host& host);

} // namespace dk
