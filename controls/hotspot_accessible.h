#pragma once

namespace dk {

// Makes every Hotspot known to assistive technology (screen readers, AT-SPI, UI Automation)
// as a push button that carries the hotspot's accessible name, the painted words, and whose
// press action is its click. Installing again does nothing.
void installHotspotAccessibility();

} // namespace dk
