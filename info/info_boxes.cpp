/*
 * Shows the about and help texts through the host's message box, ignoring the button pressed.
 */
#include "info_boxes.h"

#include "host.h"
#include "texts.h"

namespace dk {

void showAboutBox(Host& host)
{
    host.messageBox(info::aboutText(), kMessageBoxQuestion, info::kAboutTitle);
}

void showHelpBox(Host& host)
{
    host.messageBox(info::helpText(), kMessageBoxOk, info::kHelpTitle);
}

} // namespace dk
