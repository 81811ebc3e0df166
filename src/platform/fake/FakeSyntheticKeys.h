#pragma once

#include "platform/SyntheticKeys.h"

#include <functional>

namespace zorvik {

// Counts the pastes posted; the test decides whether keystrokes can be posted.
class FakeSyntheticKeys : public SyntheticKeys {
public:
    bool isAvailable() const override { return available; }
    bool postPaste() override {
        if (!available)
            return false;
        ++pastes;
        if (onPaste)
            onPaste();
        return true;
    }

    bool available = true;
    int pastes = 0;
    std::function<void()> onPaste;
};

} // namespace zorvik
