#pragma once

#include <QString>

namespace dk {

// The text a message box shows for `text`: a line too long for a screen (a path of
// thousands of bytes) keeps its beginning and its end around an ellipsis, and a line too
// wide for the box gets places to wrap at, after each path separator and within any long
// run without one, so that the box wraps it instead of growing past the screen. Shorter
// lines stay exactly as they are.
QString boxText(const QString& text);

} // namespace dk
