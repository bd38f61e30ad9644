#include "app/no_display.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace dk {

namespace {

struct HeldMessage
{
    QtMsgType type;
    // Qt's own file, function and category names are static texts, safe to keep.
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

QtMessageHandler g_previous = nullptr;
std::vector<HeldMessage> g_held;

void passOn(const HeldMessage& message)
{
    const QMessageLogContext context(message.file, message.line, message.function,
                                     message.category);
    g_previous(message.type, context, message.text);
}

void passHeldOn()
{
    for (const HeldMessage& message : g_held)
        passOn(message);
    g_held.clear();
}

// The one fatal message of making a QGuiApplication: no platform plugin could start, which
// on a desktop means no display could be opened.
bool isNoDisplay(QtMsgType type, const QString& text)
{
    return type == QtFatalMsg && text.contains(QLatin1String("no Qt platform plugin"));
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (isNoDisplay(type, text)) {
        std::fputs("DuneKite: there is no display to show the window on.\n", stderr);
        std::fflush(stderr);
        // No clean-up: the application object is half made.
        std::_Exit(1);
    }
    g_held.push_back({type, context.file, context.line, context.function, context.category, text});
    // Any other fatal message ends the program in Qt's hands, with what came before it.
    if (type == QtFatalMsg)
        passHeldOn();
}

} // namespace

NoDisplayExit::NoDisplayExit()
{
    g_previous = qInstallMessageHandler(hold);
}

NoDisplayExit::~NoDisplayExit()
{
    end();
}

void NoDisplayExit::end()
{
    if (g_previous == nullptr)
        return;
    qInstallMessageHandler(g_previous);
    passHeldOn();
    g_previous = nullptr;
}

} // namespace dk
