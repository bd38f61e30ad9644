#include "host/qt_host.h"

#include "host/box_text.h"
#include "host/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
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

void QtHost::messageBox(const std::string& text, MessageBoxStyle style, const std::string& title)
{
    QMessageBox box;
    box.setWindowTitle(QString::fromUtf8(title.empty() ? kApplicationTitle : title.c_str()));
    box.setTextFormat(Qt::PlainText);
    box.setText(boxText(QString::fromUtf8(text)));
    box.setIcon(style == MessageBoxStyle::Question ? QMessageBox::Question : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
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
        watchStarts();
        throw;
    }
    afterWineRequest();
}

void QtHost::afterWineRequest()
{
    // A helper found ended on the way may have left news: it comes after this click.
    watchStarts();
    if (m_newsAsked)
        return;
    m_newsAsked = true;
    QTimer::singleShot(0, &m_context, [this] {
        m_newsAsked = false;
        deliverStartNews();
    });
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

// News comes only of starts asked for, so a start and each news are where the
// descriptors are looked at: they change when the helper is started again, and the
// pipe is watched for writing only while requests wait.
void QtHost::watchStarts()
{
    const std::vector<StartWatch> watches = startWatches();
    m_watches.resize(watches.size());
    for (std::size_t i = 0; i < watches.size(); ++i) {
        std::unique_ptr<QSocketNotifier>& notifier = m_watches[i];
        const StartWatch& watch = watches[i];
        if (notifier && notifier->socket() == watch.descriptor && notifier->isEnabled())
            continue;
        // The descriptor may be closed already: not watched past this, nor deleted in its
        // own signal.
        if (notifier) {
            notifier->setEnabled(false);
            notifier.release()->deleteLater();
        }
        if (watch.descriptor < 0)
            continue;
        notifier = std::make_unique<QSocketNotifier>(
            watch.descriptor, watch.forWriting ? QSocketNotifier::Write : QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &m_context,
                         [this] { deliverStartNews(); });
    }
}

void QtHost::deliverStartNews()
{
    StartNews news = takeStartNews();
    watchStarts();
    for (const std::string& report : news.reports)
        tellStartReport(report);
    if (news.failure)
        tellStartFailure(*news.failure);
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
