#pragma once

#include "platform/FrontmostApplicationInfo.h"

#include <QImage>

#include <optional>

namespace zorvik {

// Tells which application the user works in. Both calls work on any thread.
class FrontmostApplication {
public:
    virtual ~FrontmostApplication() = default;

    // The application of the active window; none when no window is active.
    virtual std::optional<FrontmostApplicationInfo> current() const = 0;
    // The application's icon as its window offers it; null when it offers none.
    virtual QImage icon(const FrontmostApplicationInfo& app) const = 0;
};

} // namespace zorvik
