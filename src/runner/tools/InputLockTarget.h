#pragma once

namespace zorvik {

// What the input lock holds for cleaning.
enum class InputLockTarget { keyboard = 0, trackpad = 1 };

} // namespace zorvik
