#pragma once

namespace zorvik {

// Why a hot-key change was refused; the names are also the channel's error codes.
enum class HotkeyError {
    duplicate,
    invalid,
    registrationFailed,
};

} // namespace zorvik
