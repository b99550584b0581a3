/*
 * Holds only compile-time constants: whole numbers are sizes in pixels, and the fractions at the
 * end are shares.
 */
#pragma once
// The sizes of the review of an offered macro, in device-independent pixels.
namespace brindlet::Theme::ReviewMetrics {

inline constexpr int sheetWidth = 600;
inline constexpr int sheetPadding = 22;
inline constexpr int sheetSpacing = 14;
inline constexpr int headerBadge = 40;
inline constexpr int outlineMaxHeight = 400;
inline constexpr int sectionSpacing = 10;
inline constexpr int sectionPadding = 12;
inline constexpr int sectionLineSpacing = 9;
inline constexpr int lineBadge = 22;
inline constexpr int indentPerLevel = 22;
// Separate from `Metrics::Space::otherwiseIndent`, which is 15, so the namespace matters where
// both headers are included.
inline constexpr int otherwiseIndent = 26;
inline constexpr int numberWidth = 16;
inline constexpr int codePadding = 8;
inline constexpr int codeRadius = 6;
inline constexpr int tagPaddingX = 6;
inline constexpr int tagPaddingY = 2;
// From here on the values are shares between 0 and 1, not pixels.
inline constexpr double sectionFill = 0.07;
inline constexpr double codeFill = 0.06;
inline constexpr double tagFill = 0.14;
inline constexpr double removedOpacity = 0.6;

}  // namespace brindlet::Theme::ReviewMetrics
