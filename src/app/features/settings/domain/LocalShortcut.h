#pragma once

#include "app/features/settings/domain/HotkeySetErrorCode.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// The main window's own shortcut "Open / close Settings": a logical key (LogicalKey) and the
// four modifiers. On Linux ⌘ (meta) is Ctrl, ⌃ (control) is Super.
struct LocalShortcut {
    static constexpr const char* kId = "openSettings";
    static constexpr const char* kLabel = "Open / close Settings";

    qint64 keyId = 0;
    bool meta = false;
    bool shift = false;
    bool alt = false;
    bool control = false;

    bool operator==(const LocalShortcut&) const = default;

    // ⌘ and comma.
    static LocalShortcut openSettingsDefault();
    bool isDefault() const { return *this == openSettingsDefault(); }

    QString id() const { return QString::fromLatin1(kId); }
    QString label() const { return QString::fromLatin1(kLabel); }
    // "⌃⌥⇧⌘" as set, then the key's glyph: ⌘, for the default.
    QString display() const;
    // The key as the host's menu shows it: " " for Space, a one-character label in lower case,
    // else empty.
    QString keyEquivalentCharacter() const;

    // Throws std::invalid_argument for a missing or mistyped member; "keyChar" is not read.
    static LocalShortcut fromJson(const QVariantMap& map);
    // The stored form: compact JSON with the members keyId, meta, shift, alt, control, keyChar
    // in that order.
    QByteArray toJson() const;

    LocalShortcut copyWith(qint64 newKeyId, bool newMeta, bool newShift, bool newAlt,
                           bool newControl) const {
        return {newKeyId, newMeta, newShift, newAlt, newControl};
    }
    // invalid without ⌘, duplicate for one of the main window's own shortcuts, else none.
    std::optional<HotkeySetErrorCode> validate() const;
    bool matches(qint64 otherKeyId, bool otherMeta, bool otherShift, bool otherAlt,
                 bool otherControl) const {
        return *this == LocalShortcut{otherKeyId, otherMeta, otherShift, otherAlt, otherControl};
    }

    // The main window's own shortcuts as display texts (26).
    static const QStringList& reservedDisplays();
};

} // namespace zorvik
