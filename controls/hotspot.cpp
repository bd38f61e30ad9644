#include "hotspot.h"

#include "hotspot_accessible.h"

#include <QMouseEvent>

namespace dk {

Hotspot::Hotspot(QWidget* parent) : QWidget(parent)
{
    installHotspotAccessibility();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

void Hotspot::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void Hotspot::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    const bool click = m_pressed && event->button() == Qt::LeftButton && inside;
    m_pressed = false;
    if (click)
        emit clicked();
}

} // namespace dk
