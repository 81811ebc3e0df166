#pragma once

#include <QString>

#include <optional>

namespace zorvik {

// The text the user has selected last, anywhere on the display, without any copy (X11's
// PRIMARY selection). Read on the GUI thread.
class PrimarySelection {
public:
    virtual ~PrimarySelection() = default;

    // None when nothing is selected or the selection is not text.
    virtual std::optional<QString> text() const = 0;
};

} // namespace zorvik
