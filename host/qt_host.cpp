#include "qt_host.h"

#include "keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QWidget>

namespace dk {

namespace {

Qt::Key qtKey(char key)
{
    if (key >= 'a' && key <= 'z')
        return static_cast<Qt::Key>(Qt::Key_A + (key - 'a'));
    if (key >= 'A' && key <= 'Z')
        return static_cast<Qt::Key>(Qt::Key_A + (key - 'A'));
    return static_cast<Qt::Key>(static_cast<unsigned char>(key));
}

} // namespace

int QtHost::messageBox(const std::string& text, int style, const std::string& title)
{
    QMessageBox box;
    box.setWindowTitle(QString::fromUtf8(title.empty() ? kApplicationTitle : title.c_str()));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromUtf8(text));
    box.setIcon(style == kMessageBoxQuestion ? QMessageBox::Question : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}

QtHost::QtHost() = default;

QtHost::~QtHost()
{
    if (m_preparing.joinable())
        m_preparing.join();
}

void QtHost::sendWineRequest(const std::string& tool, const std::string& toolFile,
                             const std::string& request)
{
    try {
        OsHost::sendWineRequest(tool, toolFile, request);
    } catch (const HostError&) {
        watchStartReports();
        throw;
    }
    watchStartReports();
}

// On a thread of its own: looking the tools up reads the file system, and what it makes
// ready (Wine's helper) takes long to be ready; the window goes on meanwhile.
void QtHost::prepareWineStart(std::function<std::string()> wineTool)
{
    if (m_preparing.joinable())
        return;
    m_preparing =
        std::thread([this, wineTool = std::move(wineTool)] { OsHost::prepareWineStart(wineTool); });
}

// Reports come only for starts asked for, so the start is where their descriptor is
// looked at: it changes when the reporting side is started again.
void QtHost::watchStartReports()
{
    const int descriptor = startReportDescriptor();
    if (descriptor < 0) {
        m_reports.reset();
        return;
    }
    if (m_reports && m_reports->socket() == descriptor && m_reports->isEnabled())
        return;
    m_reports = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(m_reports.get(), &QSocketNotifier::activated, m_reports.get(),
                     [this] { deliverStartReports(); });
}

void QtHost::deliverStartReports()
{
    bool ended = false;
    const std::vector<std::string> reports = takeStartReports(ended);
    // Its descriptor is closed: it must not be watched past this call, nor deleted in it.
    if (ended && m_reports) {
        m_reports->setEnabled(false);
        m_reports.release()->deleteLater();
    }
    for (const std::string& report : reports)
        tellStartReport(report);
}

void QtHost::sendKeys(const std::string& keys)
{
    for (const keys::Keystroke& stroke : keys::parse(keys)) {
        Qt::KeyboardModifiers modifiers;
        if (stroke.ctrl)
            modifiers |= Qt::ControlModifier;
        if (stroke.shift)
            modifiers |= Qt::ShiftModifier;
        if (stroke.alt)
            modifiers |= Qt::AltModifier;
        const Qt::Key key = qtKey(stroke.key);
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr)
            return;
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
    }
}

} // namespace dk
