#pragma once

#include <QKeySequence>
#include <QList>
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

    // Names the hotspot by the painted words it lies over and gives the keys that click it
    // too. The user learns the keys from its tooltip, and assistive technology from its
    // description and its press action's key bindings.
    void describe(const QString& name, const QList<QKeySequence>& keys);
    const QList<QKeySequence>& keys() const { return m_keys; }
    // The keys as the host writes them: "Alt+H, F1".
    QString keysText() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
    QList<QKeySequence> m_keys;
};

} // namespace dk
