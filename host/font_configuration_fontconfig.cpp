#include "host/font_configuration.h"

#include <locale.h>

#include <fontconfig/fontconfig.h>

namespace dk {

FontConfigurationLoad::FontConfigurationLoad()
{
    // Qt's font database asks fontconfig for the same configuration later; fontconfig
    // hands out the one this made.
    m_thread = std::thread([] {
        // fontconfig reads the numbers in its files under the locale, and QCoreApplication
        // sets the program's locale (setlocale) while this runs: setlocale is safe only
        // while no other thread uses the program's locale. So this thread never does: it
        // reads under a locale of its own (uselocale), made from the environment as
        // QCoreApplication's setlocale(LC_ALL, "") makes the program's, or "C", which the
        // program keeps when the environment names no locale that is installed.
        // Without one, Qt's font database loads the configuration later itself.
        locale_t own = ::newlocale(LC_ALL_MASK, "", nullptr);
        if (own == nullptr)
            own = ::newlocale(LC_ALL_MASK, "C", nullptr);
        if (own == nullptr)
            return;
        ::uselocale(own);
        FcInit();
        ::uselocale(LC_GLOBAL_LOCALE);
        ::freelocale(own);
    });
}

FontConfigurationLoad::~FontConfigurationLoad()
{
    wait();
}

void FontConfigurationLoad::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace dk
