#include "controls/focus_mark.h"

#include <QEvent>
#include <QPainter>

namespace dk {

const QColor FocusMark::kOuter(125, 169, 249);
const QColor FocusMark::kInner(0, 0, 128);

FocusMark* FocusMark::attach(QWidget& control)
{
    return new FocusMark(control);
}

FocusMark::FocusMark(QWidget& control) : QWidget(&control)
{
    setObjectName(control.objectName() + QStringLiteral("FocusMark"));
    // Only drawn over the control: the control keeps every click, key and the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(control.rect());
    setVisible(control.hasFocus());
    control.installEventFilter(this);
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        setGeometry(control->rect());
        // Children the control gained later would otherwise lie on top of the mark.
        raise();
        show();
        break;
    case QEvent::FocusOut:
        hide();
        break;
    case QEvent::Resize:
        setGeometry(control->rect());
        break;
    default:
        break;
    }
    // The control must still handle the event itself.
    return false;
}

void FocusMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer = rect();
    painter.setPen(kOuter);
    // A one-pixel pen reaches one pixel past the rectangle's size, so a mark 20 wide needs 19 here
    // to keep its right edge visible.
    painter.drawRect(outer.adjusted(0, 0, -1, -1));
    painter.setPen(kInner);
    painter.drawRect(outer.adjusted(1, 1, -2, -2));
}

} // namespace dk
