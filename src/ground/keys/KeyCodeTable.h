#pragma once

#include <QtGlobal>

#include <optional>

namespace zorvik {

// The one mapping between the stored key codes (positional codes of a US keyboard) and the XKB
// names of the physical keys ("AC01" is the key of A on a US layout), so a stored combination
// means the same key whatever layout is active.
class KeyCodeTable {
public:
    // The keys the host names itself.
    static constexpr quint32 kSpace = 49;
    static constexpr quint32 kEscape = 53;

    // nullptr for a key code outside the table.
    static const char* xkbName(quint32 keyCode);
    static std::optional<quint32> keyCode(const char* xkbName);
};

} // namespace zorvik
