// What a window manager says to a window, for tests that run without one.
//
//   wm_message ping WINDOW-ID BOUND-MS
//       Pings the window (_NET_WM_PING) and waits for its answer; prints the milliseconds
//       it took. Exits 0 when it came within the bound, 1 when it did not (a window whose
//       program does not answer).
//   wm_message close WINDOW-ID
//       Asks the window to close (WM_DELETE_WINDOW), as its close button does.
//
// Exits 2 on a usage error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>

namespace {

int closeWindow(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (!((what == "ping" && argc == 4) || (what == "close" && argc == 3))) {
        std::fprintf(stderr, "usage: wm_message ping WINDOW-ID BOUND-MS | close WINDOW-ID\n");
        return 2;
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wm_message: no display\n");
        return 2;
    }
    if (what == "close") {
        const int closed = closeWindow(display, window);
        XCloseDisplay(display);
        return closed;
    }
    const long bound = std::strtol(argv[3], nullptr, 10);
    const Window root = DefaultRootWindow(display);
    // The answer goes to the root window, to whoever listens there for its structure.
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const long stamp =
        static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x3fffffff);

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    const auto sent = std::chrono::steady_clock::now();
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);

    const auto deadline = sent + std::chrono::milliseconds(bound);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent answer;
            XNextEvent(display, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                static_cast<Atom>(answer.xclient.data.l[0]) == ping &&
                answer.xclient.data.l[1] == stamp) {
                const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - sent);
                std::printf("%.1f\n", static_cast<double>(took.count()) / 1000.0);
                XCloseDisplay(display);
                return took.count() <= bound * 1000 ? 0 : 1;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            std::printf("none within %ld ms\n", bound);
            XCloseDisplay(display);
            return 1;
        }
        pollfd watched{ConnectionNumber(display), POLLIN, 0};
        ::poll(&watched, 1, static_cast<int>(left.count()));
    }
}
