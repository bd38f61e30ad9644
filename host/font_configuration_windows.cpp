#include "host/font_configuration.h"

namespace dk {

// Qt takes its fonts from the system here: there is no configuration to load first.
FontConfigurationLoad::FontConfigurationLoad() = default;

FontConfigurationLoad::~FontConfigurationLoad() = default;

void FontConfigurationLoad::wait() {}

} // namespace dk
