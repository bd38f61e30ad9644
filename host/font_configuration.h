#pragma once

#include <thread>

namespace dk {

// Loads the system's font configuration on a thread of its own from its making until wait()
// or its end, where the platform has one to load (fontconfig: parsing /etc/fonts takes
// about as long as the rest of starting Qt). Made before the QApplication and waited for
// before the first font is looked up, the start-up pays it beside the window system's
// set-up instead of after it. Nothing changes but when the configuration is read. One
// source file per platform implements it.
class FontConfigurationLoad
{
public:
    FontConfigurationLoad();
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

    void wait();

private:
    std::thread m_thread;
};

} // namespace dk
