#pragma once

#include <QtGlobal>

namespace zorvik {

// The modifier bits a key combination is stored with; on Linux ⌘ is Ctrl, ⇧ Shift, ⌥ Alt and
// ⌃ Super.
struct ModifierBits {
    static constexpr quint32 kCommand = 0x100;
    static constexpr quint32 kShift = 0x200;
    static constexpr quint32 kOption = 0x800;
    static constexpr quint32 kControl = 0x1000;
    static constexpr quint32 kKnown = kCommand | kShift | kOption | kControl;
};

} // namespace zorvik
