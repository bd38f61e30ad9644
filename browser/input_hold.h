#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>
#include <utility>

class QEvent;

namespace dk {

// The user's keys and clicks that come while a list's folder is being read, during the
// moment before the list shows that it waits: held, then handed on in their order once the
// names have come or the moment is over. A click on the first row, or on a tool, right after
// a folder change then means the rows the user is about to see, as when the lists read at
// once; the window goes on painting and answering meanwhile.
class InputHold : public QObject
{
public:
    // Each hold() is ended by one release().
    static void hold();
    static void release();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    static InputHold& instance();
    void handOn();

    int m_holders = 0;
    bool m_handingOn = false;
    QEvent* m_handing = nullptr; // the held event being handed on, which passes
    std::deque<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

} // namespace dk
