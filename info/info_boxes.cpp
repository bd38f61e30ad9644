#include "info/info_boxes.h"

#include "host/host.h"
#include "info/texts.h"

namespace dk {

void showAboutBox(Host& host)
{
    host.messageBox(info::aboutText(), MessageBoxStyle::Question, info::kAboutTitle);
}

void showHelpBox(Host& host)
{
    host.messageBox(info::helpText(), MessageBoxStyle::Ok, info::kHelpTitle);
}

} // namespace dk
