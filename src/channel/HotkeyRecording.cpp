/*
 * Converts a recording's outcome to and from its channel map: a cancellation travels as the lone
 * cancelled flag, a capture as key code, modifiers and display.
 */
#include "channel/HotkeyRecording.h"

#include "channel/ChannelArguments.h"
#include "channel/HotkeyKeys.h"
#include "channel/StrictChannelArguments.h"

namespace zorvik {

namespace Key = HotkeyKeys;

QVariantMap HotkeyRecording::toMap() const {
    if (cancelled)
        return {{Key::kCancelled, true}};
    return {{Key::kKeyCode, keyCode}, {Key::kModifiers, modifiers}, {Key::kDisplay, display}};
}

HotkeyRecording HotkeyRecording::fromMap(const QVariantMap& map) {
    // A lenient read comes first: a missing or non-boolean "cancelled" counts as false and falls
    // through to the strict reads, so only a literal true cancels.
    if (ChannelArguments(map).boolean(Key::kCancelled))
        return cancellation();
    const StrictChannelArguments read(QStringLiteral("HotkeyRecording"), map,
                                      StrictChannelArguments::Refusal::NamesTypeAndValue);
    return {false, read.requiredInteger(Key::kKeyCode), read.requiredInteger(Key::kModifiers),
            read.requiredString(Key::kDisplay)};
}

} // namespace zorvik
