#pragma once

#include "platform/FrontmostApplicationInfo.h"

#include <optional>

namespace zorvik {

// Where an AI result goes back to when the user pastes it: chosen as an AI hot key is pressed.
class AiPasteTarget {
public:
    // With the note editor in front, the application in front (this one). Otherwise the
    // application in front, except that a window of our own without the editor keeps the
    // previous target; our own windows are told by our pid.
    static std::optional<FrontmostApplicationInfo>
    chosen(bool editorActive, const std::optional<FrontmostApplicationInfo>& frontmost,
           const std::optional<FrontmostApplicationInfo>& previous);
};

} // namespace zorvik
