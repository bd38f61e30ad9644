#include "browser/input_hold.h"

#include <QCoreApplication>
#include <QEvent>

namespace dk {

namespace {

bool isUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

InputHold& InputHold::instance()
{
    static InputHold* hold = [] {
        auto* made = new InputHold;
        made->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(made);
        return made;
    }();
    return *hold;
}

void InputHold::hold()
{
    ++instance().m_holders;
}

// Handed on from the event loop, once the list that released has finished its own steps.
void InputHold::release()
{
    InputHold& self = instance();
    if (self.m_holders > 0 && --self.m_holders == 0 && !self.m_held.empty())
        QMetaObject::invokeMethod(
            &self, [&self] { self.handOn(); }, Qt::QueuedConnection);
}

// What comes while others wait goes behind them. While they are handed on, what comes
// passes: one of them may have opened a box whose own loop must take the user's keys.
bool InputHold::eventFilter(QObject* receiver, QEvent* event)
{
    if ((m_holders == 0 && m_held.empty()) || m_handingOn || event == m_handing ||
        !isUserInput(*event))
        return false;
    m_held.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
    return true;
}

// An event handed on may start another reading, which holds what is still waiting.
void InputHold::handOn()
{
    if (m_handingOn)
        return;
    m_handingOn = true;
    while (m_holders == 0 && !m_held.empty()) {
        auto [receiver, event] = std::move(m_held.front());
        m_held.pop_front();
        if (receiver.isNull())
            continue;
        m_handing = event.get();
        QCoreApplication::sendEvent(receiver, event.get());
        m_handing = nullptr;
    }
    m_handingOn = false;
}

} // namespace dk
