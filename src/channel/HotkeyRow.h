#pragma once

#include <QString>
#include <QVariantMap>

namespace zorvik {

// One hot key as the host answers "hotkeysGet", "hotkeySet", "hotkeyReset" and
// "hotkeysResetAll" (keys in HotkeyKeys.h).
struct HotkeyRow {
    qint64 id = 0;
    qint64 keyCode = 0;
    qint64 modifiers = 0;   // the host's modifier bits
    QString display;        // the host's rendering, such as ⌃⌥⌘T
    bool isDefault = false; // key code and modifiers are the id's default

    QVariantMap toMap() const;
    // Strict: a missing key or a value of another type throws PayloadFormatException naming
    // the key, the type and the value.
    static HotkeyRow fromMap(const QVariantMap& map);

    bool operator==(const HotkeyRow&) const = default;
};

} // namespace zorvik
