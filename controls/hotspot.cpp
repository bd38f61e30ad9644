#include "controls/hotspot.h"

#include "controls/hotspot_accessible.h"

#include <QMouseEvent>

namespace dk {

Hotspot::Hotspot(QWidget* parent) : QWidget(parent)
{
    installHotspotAccessibility();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

void Hotspot::describe(const QString& name, const QList<QKeySequence>& keys)
{
    m_keys = keys;
    setAccessibleName(name);
    if (keys.isEmpty())
        return;
    setAccessibleDescription(QStringLiteral("Shortcut: %1").arg(keysText()));
    setToolTip(QStringLiteral("%1 (%2)").arg(name, keysText()));
}

QString Hotspot::keysText() const
{
    QStringList texts;
    for (const QKeySequence& key : m_keys)
        texts << key.toString(QKeySequence::NativeText);
    return texts.join(QStringLiteral(", "));
}

void Hotspot::mousePressEvent(QMouseEvent* event)
{
    // Another button pressed meanwhile clears the flag: left press, right press, left release
    // gives no click.
    m_pressed = event->button() == Qt::LeftButton;
}

void Hotspot::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the pressed widget even when the pointer has left it.
    const bool inside = rect().contains(event->position().toPoint());
    const bool click = m_pressed && event->button() == Qt::LeftButton && inside;
    m_pressed = false;
    if (click)
        emit clicked();
}

} // namespace dk
