#include "launcher/start_notice_texts.h"

namespace dk {

std::string dosBoxAdvice()
{
    return "Starting it needs DOSBox, which DuneKite looks for on PATH as dosbox, dosbox-x and "
           "dosbox-staging: sudo apt install dosbox";
}

} // namespace dk
