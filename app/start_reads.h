#pragma once

namespace dk {

// Asks the file-system helpers (fs_helper.h) ahead for what the start reads in the
// working directory: its entries, which both lists show, and dunekite.ini. A start with a
// path may read other places; what it does not take is left unused.
void askStartReadsAhead();

} // namespace dk
