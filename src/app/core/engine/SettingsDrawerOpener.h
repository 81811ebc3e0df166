#pragma once

namespace zorvik {

// Implemented by the main window's keyboard controller once its page exists.
class SettingsDrawerOpener {
public:
    virtual ~SettingsDrawerOpener() = default;
    // Hides the shortcuts overlay and shows the settings drawer; never closes it.
    virtual void openSettingsDrawer() = 0;
};

} // namespace zorvik
