#pragma once

#include <QWidget>

namespace dk {

// A transparent click region over a label painted on the window's picture: it draws
// nothing, never takes the focus, and clicks when a press and its release both fall
// inside it. Assistive technology sees a push button named by the widget's accessible name
// (the painted words), whose press action clicks it (hotspot_accessible.h).
class Hotspot : public QWidget
{
    Q_OBJECT

public:
    explicit Hotspot(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace dk
