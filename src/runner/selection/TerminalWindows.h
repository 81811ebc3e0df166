#pragma once

#include <QString>

namespace zorvik {

// Terminal emulators by window class. A Ctrl+C posted into one interrupts the program running
// in it instead of copying, so selection capture reads the PRIMARY selection there.
class TerminalWindows {
public:
    // Case-insensitive; either name of WM_CLASS will do.
    static bool isTerminal(const QString& windowClass);
};

} // namespace zorvik
