#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace dk::test {

// The message boxes Qt shows, for the tests of the real host's boxes: from start() until
// stop(), each box that comes up is read into the list and closed, at every turn of the
// event loop.
class BoxReader : public QObject
{
public:
    // Empties `texts` first; it must outlive stop().
    void start(QStringList& texts);
    void stop();

private:
    QTimer m_timer;
};

} // namespace dk::test
