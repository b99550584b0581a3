#pragma once
// The application's mark, drawn in code from one geometry: a round face with eight short rays.
// It becomes the tray icon (with a paused and an agent-waiting form), the application icon as
// PNG at any size and as SVG, the windows' icon, the icon-set folder and a small widget for the
// windows.
#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QPainterPath>
#include <QPointF>
#include <QRgb>
#include <QString>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brindlet::Mark {

// The mark's own colours, opaque sRGB.
inline constexpr QRgb tileColour = qRgb(236, 232, 255);  // the icon's background
inline constexpr QRgb inkColour = qRgb(29, 26, 39);      // outline and shadow
inline constexpr QRgb faceColour = qRgb(109, 74, 255);
inline constexpr QRgb rayColour = qRgb(255, 255, 255);
// The rays' stroke width for a given ray radius.
inline constexpr double rayWidthFactor = 0.16071428571428573;
// The rays of the icon and the view reach from 13/28 to 3/4 of their radius.
inline constexpr double rayInner = 0.4642857142857143;
inline constexpr double rayOuter = 0.75;

// The tray mark in its 18-point design, y growing downwards: the area to fill. The plain form
// is a face cut by its rays, the paused one a struck-through ring; an agent waiting cuts a clear
// ring around a dot into the top right corner.
QPainterPath menuBarShape(bool paused, bool waiting);

// Eight separate straight segments around `center`, segment k on the direction
// (2k + 1) × 22.5° from the x axis, from radius × inner to radius × outer.
QPainterPath rays(QPointF center, double radius, double inner, double outer);

// The application icon as PNG data of pixels × pixels; nothing when the picture can't be made
// or encoded. Needs no display and no application object.
std::optional<QByteArray> appIconPNG(int pixels);

// The application icon as a scalable SVG document of the same design; nothing when it can't be
// made. Needs no display and no application object.
std::optional<QByteArray> appIconSVG();

// The application icon at the sizes windows and panels show, for the windows' icon.
QIcon appIcon();

// Writes the ten files of the icon set into the folder, creating it and its parents; existing
// files are replaced. Throws BrindletError with a readable sentence; files written before a
// failure stay.
void writeIconSet(const std::filesystem::path& folder);

// The macro file's icon (a page with the face on it) as PNG data of pixels × pixels, and as a
// scalable SVG document; nothing when it can't be made.
std::optional<QByteArray> documentIconPNG(int pixels);
std::optional<QByteArray> documentIconSVG();

// The tray mark's form as a monochrome symbolic SVG of 16 × 16, which the panel colours as its
// text: one path in the text colour of the desktop's colour scheme.
QByteArray symbolicIconSVG(bool paused, bool waiting);

// The name the tray mark's symbolic form goes by in the desktop's icon theme:
// "org.brindlet.Brindlet-symbolic", with "-paused" and "-waiting" before "-symbolic" as they hold.
std::string symbolicIconName(bool paused, bool waiting);

// The name the macro file's icon goes by in the desktop's icon theme: its MIME type's icon name.
inline constexpr std::string_view documentIconName = "application-x-brindlet";

// The sizes of the PNG forms in the desktop's icon theme.
inline constexpr std::array desktopIconSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};

// The icons for the desktop's icon theme, written into `iconsFolder` (an icons folder such as
// ~/.local/share/icons), creating the folders; existing files are replaced:
// hicolor/<N>x<N>/apps/<bundle id>.png and hicolor/<N>x<N>/mimetypes/<document icon>.png at each
// of the sizes, their scalable SVGs in hicolor/scalable/apps and hicolor/scalable/mimetypes, and
// the tray mark's four symbolic forms in hicolor/symbolic/apps. Throws as writeIconSet does.
void writeDesktopIcons(const std::filesystem::path& iconsFolder);

// The application's name, then ", paused" and ", an agent is waiting for you" as they hold.
QString menuBarDescription(bool paused, bool waiting);

// The tray icon: drawn at whatever size is asked, in `ink` (Linux trays have no template
// images; only the opacity carries the shape).
QIcon menuBarImage(bool paused, bool waiting, const QColor& ink);

}  // namespace brindlet::Mark
