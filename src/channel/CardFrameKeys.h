#pragma once

// The keys of the card-frame reports, "clipboardUpdateCardFrames" and
// "translateUpdateCardFrames" (CardFrames).
namespace zorvik::CardFrameKeys {

inline constexpr const char* kRects = "rects";
inline constexpr const char* kCornerRadius = "cornerRadius";

// One rectangle of kRects: top-left corner and size.
inline constexpr const char* kX = "x";
inline constexpr const char* kY = "y";
inline constexpr const char* kW = "w";
inline constexpr const char* kH = "h";

} // namespace zorvik::CardFrameKeys
