#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QAbstractScrollArea;

namespace dk {

// The mark of a list whose folder has not answered within a moment, as file managers show
// one: a line of grey text under the rows, until the folder's last names have come.
class WaitNote : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMomentMillis = 300;

    explicit WaitNote(QAbstractScrollArea& list);
    ~WaitNote() override;

    void begin();
    void end();
    bool shown() const { return m_shown; }

    // Called from the list's paintEvent(), after the rows.
    void paint() const;

signals:
    // The moment passed and the folder is still being read.
    void appeared();

private:
    void endMoment();

    QAbstractScrollArea& m_list;
    QTimer m_timer;
    bool m_shown = false;
    bool m_holding = false; // the user's input, during the moment (InputHold)
};

} // namespace dk
