#pragma once

#include <QWidget>

namespace dk {

// A frame drawn over a control's edge while the control has the keyboard focus, where its
// own look shows none: an outer ring in the light blue of the window's painted labels, an
// inner ring in the navy of the palette option, so that one of the two stands out on the
// picture, on a white list and on the navy check box alike. While the control has no focus
// the mark is hidden and the control looks as it does without one.
class FocusMark : public QWidget
{
    Q_OBJECT

public:
    static const QColor kOuter;
    static const QColor kInner;

    // Marks the control from now on; the mark is the control's child.
    static FocusMark* attach(QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit FocusMark(QWidget& control);
};

} // namespace dk
