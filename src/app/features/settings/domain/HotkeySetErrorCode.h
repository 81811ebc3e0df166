#pragma once

#include "channel/ChannelErrorCode.h"

#include <QString>

#include <optional>

namespace zorvik {

// Why a combination was refused; also the error of the in-app settings shortcut. The three
// channel codes a hot-key change can answer, under their own values.
enum class HotkeySetErrorCode {
    duplicate = int(ChannelErrorCode::Duplicate),
    invalid = int(ChannelErrorCode::Invalid),
    registrationFailed = int(ChannelErrorCode::RegistrationFailed),
};

inline QString hotkeySetErrorCodeName(HotkeySetErrorCode code) {
    return channelErrorCodeWord(ChannelErrorCode(int(code)));
}

// The code named by a channel error reply, or none for any other code.
inline std::optional<HotkeySetErrorCode> hotkeySetErrorCodeFromName(const QString& name) {
    switch (channelErrorCodeFromWord(name).value_or(ChannelErrorCode::BadArgs)) {
    case ChannelErrorCode::Duplicate:
        return HotkeySetErrorCode::duplicate;
    case ChannelErrorCode::Invalid:
        return HotkeySetErrorCode::invalid;
    case ChannelErrorCode::RegistrationFailed:
        return HotkeySetErrorCode::registrationFailed;
    case ChannelErrorCode::BadArgs:
    case ChannelErrorCode::NothingToWrite:
        break;
    }
    return std::nullopt;
}

} // namespace zorvik
