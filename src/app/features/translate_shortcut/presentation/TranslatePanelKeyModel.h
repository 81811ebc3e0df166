#pragma once

#include <optional>

namespace zorvik {

// The translate panel's keyboard, as a table: a pressed key, where the panel stands, and what
// the controller does for it. Modifiers do not count, so Ctrl+C copies as C does.
class TranslatePanelKeyModel {
public:
    enum class Action { scrollDown, scrollUp, dismiss, copy, paste };

    struct Press {
        int key = 0; // a Qt::Key
        bool isRepeat = false;
        bool toneFieldFocused = false;
        bool showingResult = false;
    };

    // None: the panel does not take the key (it goes on to the focused field, if any).
    static std::optional<Action> actionFor(const Press& press);
};

} // namespace zorvik
