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
// A message box is at least this wide, as the desktop's own are; its words wrap within it.
inline constexpr int messageBoxWidth = 400;
// The widest the column of the editor or of a settings page grows beside a 13-pixel body (the
// editor's grows with the text: Theme::widthAt); it is centred beyond that.
inline constexpr int pageColumnWidth = 780;

// The room between the views' parts and around them, smallest first; a size that has a single
// role is named by it.
namespace Space {

inline constexpr int hairline = 1;
inline constexpr int tiny = 2;
inline constexpr int narrow = 3;
inline constexpr int small = 4;
inline constexpr int snug = 5;
inline constexpr int close = 6;
inline constexpr int medium = 8;
inline constexpr int regular = 10;
inline constexpr int roomy = 12;
inline constexpr int loose = 14;
inline constexpr int large = 16;
inline constexpr int extraLarge = 18;
inline constexpr int ample = 20;
inline constexpr int wide = 22;
inline constexpr int spacious = 30;

// Above and below the words of a card's header.
inline constexpr int cardHeaderInset = 9;
// The "otherwise" button of a step that branches, from the card's edge.
inline constexpr int otherwiseIndent = 15;
// A check box's explanation, under the check box's words.
inline constexpr int explanationIndent = 24;
// Around a page of the settings window, around and between the editor's regions, and above a page
// of the first-run guide.
inline constexpr int pageMargin = 28;
// What a step of adding an account holds, under the step's number and title.
inline constexpr int stepContentIndent = 34;

}  // namespace Space

}  // namespace brindlet::Theme::Metrics
