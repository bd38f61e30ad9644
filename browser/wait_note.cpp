#include "browser/wait_note.h"

#include "browser/input_hold.h"

#include <QAbstractScrollArea>
#include <QPainter>

#include <utility>

namespace dk {

namespace {

const QString kText = QStringLiteral("Not answering yet");

} // namespace

WaitNote::WaitNote(QAbstractScrollArea& list) : QObject(&list), m_list(list)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kMomentMillis);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_shown = true;
        m_list.setAccessibleDescription(kText);
        m_list.viewport()->update();
        emit appeared();
        endMoment();
    });
}

WaitNote::~WaitNote()
{
    endMoment();
}

void WaitNote::begin()
{
    end();
    m_timer.start();
    m_holding = true;
    InputHold::hold();
}

void WaitNote::endMoment()
{
    if (std::exchange(m_holding, false))
        InputHold::release();
}

void WaitNote::end()
{
    m_timer.stop();
    endMoment();
    if (!m_shown)
        return;
    m_shown = false;
    m_list.setAccessibleDescription({});
    m_list.viewport()->update();
}

void WaitNote::paint() const
{
    if (!m_shown)
        return;
    QPainter painter(m_list.viewport());
    painter.setPen(m_list.palette().color(QPalette::Disabled, QPalette::Text));
    const QRect area = m_list.viewport()->rect().adjusted(4, 0, -4, -2);
    painter.drawText(area, Qt::AlignBottom | Qt::AlignLeft, kText);
}

} // namespace dk
