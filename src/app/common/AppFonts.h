#pragma once

namespace zorvik {

// The App's display font "MontserratAlternates", bundled as resources. Fonts are known to the
// whole process, so loading them a second time does nothing.
class AppFonts {
public:
    static constexpr const char* kDisplayFamily = "MontserratAlternates";

    // False when no bundled font could be loaded.
    static bool load();
};

} // namespace zorvik
