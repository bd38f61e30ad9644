#pragma once

#include <QCheckBox>

namespace dk {

// A check box whose whole rectangle is its tick square: a box laid out narrower than its
// caption shows only the square, and every pixel of it, edges included, ticks it.
class CheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit CheckBox(const QString& text, QWidget* parent = nullptr);

protected:
    bool hitButton(const QPoint& pos) const override;
};

} // namespace dk
