#pragma once

#include <QString>

#include <optional>

namespace zorvik {

// Why a combination was refused; also the error of the in-app settings shortcut.
enum class HotkeySetErrorCode { duplicate, invalid, registrationFailed };

inline const char* hotkeySetErrorCodeName(HotkeySetErrorCode code) {
    switch (code) {
    case HotkeySetErrorCode::duplicate:
        return "duplicate";
    case HotkeySetErrorCode::invalid:
        return "invalid";
    case HotkeySetErrorCode::registrationFailed:
        return "registrationFailed";
    }
    return "invalid";
}

// The code named by a channel error reply, or none for any other code.
inline std::optional<HotkeySetErrorCode> hotkeySetErrorCodeFromName(const QString& name) {
    for (const HotkeySetErrorCode code :
         {HotkeySetErrorCode::duplicate, HotkeySetErrorCode::invalid,
          HotkeySetErrorCode::registrationFailed}) {
        if (name == QLatin1String(hotkeySetErrorCodeName(code)))
            return code;
    }
    return std::nullopt;
}

} // namespace zorvik
