#pragma once

#include <QImage>

namespace art {

// The hand pointer: 32 x 32, indexed, a white hand with a black outline whose index finger
// points up, drawn within x 12 to 28 and y 10 to 31 so that the active point (16, 16) lies
// on the finger. At scale 2 the same hand at 64 x 64, every pixel a 2 x 2 block: the
// pointer stays crisp pixel art on high-density screens, its active point at (32, 32).
QImage drawHandPointer(int scale);

} // namespace art
