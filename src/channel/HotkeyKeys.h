#pragma once

// The keys of the hot-key methods: the rows the host answers (HotkeyRow), a recording's answer
// (HotkeyRecording), and the arguments of "hotkeyStartRecording", "hotkeySet" and "hotkeyReset".
namespace zorvik::HotkeyKeys {

inline constexpr const char* kId = "id";
inline constexpr const char* kKeyCode = "keyCode";
inline constexpr const char* kModifiers = "modifiers";
inline constexpr const char* kDisplay = "display";
inline constexpr const char* kIsDefault = "isDefault";
inline constexpr const char* kCancelled = "cancelled";

} // namespace zorvik::HotkeyKeys
