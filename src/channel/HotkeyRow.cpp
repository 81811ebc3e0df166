/*
 * Converts one hot-key row to its five-key channel map and back; fromMap requires all five keys
 * with their exact types.
 */
#include "channel/HotkeyRow.h"

#include "channel/HotkeyKeys.h"
#include "channel/StrictChannelArguments.h"

namespace zorvik {

namespace Key = HotkeyKeys;

QVariantMap HotkeyRow::toMap() const {
    return {{Key::kId, id},
            {Key::kKeyCode, keyCode},
            {Key::kModifiers, modifiers},
            {Key::kDisplay, display},
            {Key::kIsDefault, isDefault}};
}

HotkeyRow HotkeyRow::fromMap(const QVariantMap& map) {
    const StrictChannelArguments read(QStringLiteral("HotkeyModel"), map,
                                      StrictChannelArguments::Refusal::NamesTypeAndValue);
    // Values fill the struct by aggregate initialisation in member order, so reordering
    // HotkeyRow's members would silently swap them here.
    return {read.requiredInteger(Key::kId), read.requiredInteger(Key::kKeyCode),
            read.requiredInteger(Key::kModifiers), read.requiredString(Key::kDisplay),
            read.requiredBoolean(Key::kIsDefault)};
}

} // namespace zorvik
