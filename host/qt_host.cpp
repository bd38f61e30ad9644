#include "qt_host.h"

#include "keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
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

void QtHost::startProcess(const ProcessCommand& command, int windowStyle)
{
    os::startProcess(command, windowStyle);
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

unsigned long QtHost::shortPathName(const std::string& longPath, char* buffer,
                                    unsigned long capacity)
{
    return os::shortPathName(longPath.c_str(), buffer, capacity);
}

void QtHost::readFile(const std::string& name,
                      const std::function<void(const os::ByteSource& source)>& read)
{
    os::readFile(name, read);
}

std::vector<std::string> QtHost::drives()
{
    return os::drives();
}

std::string QtHost::driveRoot(const std::string& driveText)
{
    return os::driveRoot(driveText);
}

std::string QtHost::currentDirectory()
{
    return os::currentDirectory();
}

bool QtHost::isDirectory(const std::string& path)
{
    return os::isDirectory(path);
}

void QtHost::forEachFile(const std::string& directory,
                         const std::function<void(std::string_view)>& take)
{
    os::forEachFile(directory, take);
}

std::vector<std::string> QtHost::listDirectories(const std::string& directory)
{
    return os::listDirectories(directory);
}

os::PathStatus QtHost::pathStatus(const std::string& path)
{
    return os::pathStatus(path);
}

std::string QtHost::programDirectory()
{
    return os::programDirectory();
}

} // namespace dk
