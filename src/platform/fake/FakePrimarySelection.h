#pragma once

#include "platform/PrimarySelection.h"

namespace zorvik {

// A selection the test sets.
class FakePrimarySelection : public PrimarySelection {
public:
    std::optional<QString> text() const override { return selected; }

    std::optional<QString> selected;
};

} // namespace zorvik
