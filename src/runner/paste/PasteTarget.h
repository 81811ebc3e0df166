#pragma once

#include "platform/FrontmostApplicationInfo.h"

#include <optional>

namespace zorvik {

// The application a paste goes back to: the one the user was in when a panel came up. The
// panels' hot keys set it; the paste, the panels' hiding and the result's restore read it.
// GUI thread only.
class PasteTarget {
public:
    const std::optional<FrontmostApplicationInfo>& application() const { return application_; }

    // The clipboard panel: replaced, never cleared; with no active window the last target stays.
    void rememberFrontmost(std::optional<FrontmostApplicationInfo> frontmost);
    // An AI hot key: the frontmost application, except that this application without its editor
    // in front keeps the previous target.
    void rememberForAi(std::optional<FrontmostApplicationInfo> frontmost, bool editorActive);

private:
    std::optional<FrontmostApplicationInfo> application_;
};

} // namespace zorvik
