#pragma once

namespace zorvik {

// The plain lines of the status menu, top to bottom.
enum class StatusCommand {
    trackpadLock, // a label for the trackpad hot key: choosing it does nothing
    muteMicrophone,
    toggleMainWindow,
    exportAllNotes,
    importNotes,
    openSettings,
    checkForUpdates,
    quit,
};

} // namespace zorvik
