#pragma once

#include <QString>

#include <optional>

namespace zorvik {

// What the keys of the current keyboard layout produce. Key codes are the stored ones (the
// positional codes of the hot-key table), not the display server's.
class KeyNames {
public:
    virtual ~KeyNames() = default;

    // The text the key gives in the current layout without modifiers, as the layout has it (may
    // be lower case or a control character); none for a key without text or a dead key.
    virtual std::optional<QString> symbol(quint32 keyCode) const = 0;
    // The key code of a key event's native scan code; none for keys outside the key-code table
    // (modifier keys among them).
    virtual std::optional<quint32> keyCodeFromNative(quint32 nativeScanCode) const = 0;
};

} // namespace zorvik
