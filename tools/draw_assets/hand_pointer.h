#pragma once

#include <QImage>

namespace art {

// The hand pointer: 32 x 32, indexed, a white hand with a black outline whose index finger
// points up, drawn within x 12 to 28 and y 10 to 31 so that the active point (16, 16) lies
// on the finger.
QImage drawHandPointer();

} // namespace art
