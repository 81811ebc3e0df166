#pragma once

#include <QString>
#include <QVariantMap>

#include <utility>

namespace zorvik {

// How a recording ended, the answer to "hotkeyStartRecording" (keys in HotkeyKeys.h): the
// combination captured, or {"cancelled": true}.
struct HotkeyRecording {
    bool cancelled = true;
    qint64 keyCode = 0;
    qint64 modifiers = 0;
    QString display;

    static HotkeyRecording cancellation() { return {}; }
    static HotkeyRecording capture(qint64 keyCode, qint64 modifiers, QString display) {
        return {false, keyCode, modifiers, std::move(display)};
    }

    QVariantMap toMap() const;
    // A true "cancelled" is a cancellation; otherwise strict: a missing or mistyped key code,
    // modifiers or display throws PayloadFormatException.
    static HotkeyRecording fromMap(const QVariantMap& map);

    bool operator==(const HotkeyRecording&) const = default;
};

} // namespace zorvik
