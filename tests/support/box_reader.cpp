#include "tests/support/box_reader.h"

#include <QApplication>
#include <QMessageBox>

namespace dk::test {

void BoxReader::start(QStringList& texts)
{
    texts.clear();
    connect(&m_timer, &QTimer::timeout, this, [&texts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            box->accept();
        }
    });
    m_timer.start(0);
}

void BoxReader::stop()
{
    m_timer.stop();
    disconnect(&m_timer, nullptr, this, nullptr);
}

} // namespace dk::test
