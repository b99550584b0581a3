#pragma once
// The sizes shared by the kit's views, in device-independent pixels.
namespace brindlet::Theme::Metrics {

inline constexpr int cardRadius = 10;
inline constexpr int sectionRadius = 14;
inline constexpr int rowRadius = 6;
inline constexpr int cardBadge = 28;
inline constexpr int pickerBadge = 26;
inline constexpr int menuButton = 22;
// The symbol on a field's small button (locate, clear, insert a variable).
inline constexpr int fieldButtonSymbol = 14;
// A badge's corners are this share of its side.
inline constexpr double badgeCornerShare = 0.26;
// Cards open and close, and fade on hover, over these times unless motion is reduced.
inline constexpr int openCloseMs = 150;
inline constexpr int hoverFadeMs = 120;

}  // namespace brindlet::Theme::Metrics
