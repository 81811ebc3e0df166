#pragma once

// The keys of the translate traffic between the panel, the host and the main engine
// (TranslateRequest, TranslateShow and the reply frames).
namespace zorvik::TranslateKeys {

inline constexpr const char* kText = "text";
inline constexpr const char* kDirection = "direction";
inline constexpr const char* kMode = "mode";
inline constexpr const char* kTone = "tone";
inline constexpr const char* kGen = "gen";
inline constexpr const char* kToken = "token";
inline constexpr const char* kMessage = "message";
inline constexpr const char* kSource = "source";
// "translateRestoreLast": where the restored result goes, a TranslateSource word.
inline constexpr const char* kOrigin = "origin";
// "translateSetPanelWide".
inline constexpr const char* kWide = "wide";

} // namespace zorvik::TranslateKeys
