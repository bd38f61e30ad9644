#include "controls/check_box.h"

namespace dk {

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

// QCheckBox takes only the style's indicator and label rectangles, which leave out a row
// or column at the edges of a box this small.
bool CheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

} // namespace dk
