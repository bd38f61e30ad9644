#pragma once

namespace dk {

// Watches Qt's messages while the application object is made, from its own making until
// end(). Where Qt finds no display to show the window on (a dead X server, no
// DISPLAY), it says so in a few lines and aborts; instead the program then ends with one
// line that says there is no display, and status 1. Messages made meanwhile are held and
// passed on, in order, to the handler there was before, at end().
class NoDisplayExit
{
public:
    NoDisplayExit();
    ~NoDisplayExit();
    // Watches no more; a second call does nothing.
    void end();
    NoDisplayExit(const NoDisplayExit&) = delete;
    NoDisplayExit& operator=(const NoDisplayExit&) = delete;
};

} // namespace dk
