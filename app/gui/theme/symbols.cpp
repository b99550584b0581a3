/*
 * Turns a symbol name, a colour and a size into a pixmap. A sorted compile-time table maps names
 * to SVG resources; find searches it, fileOf makes a resource path of the result, and symbol
 * renders that file and recolours it. Finished pixmaps go into Qt's application-wide QPixmapCache,
 * so a repeated request that is still cached touches neither table nor file. No setup call is
 * needed, since fileOf registers the resources on first use. QPixmap and its cache belong to the
 * GUI thread, so symbol must be called there.
 */
#include "gui/theme/symbols.h"

#include <QPainter>
#include <QPixmapCache>
#include <QString>
#include <QSvgRenderer>

#include <algorithm>
#include <array>

// The icons are compiled into a static library: its resources are registered by hand.
static void registerSymbols() { Q_INIT_RESOURCE(symbols); }

namespace brindlet::Theme {

namespace {

// Both views point at string literals, so a pointer to a table row stays valid for the whole run.
// New rows must go in byte order, where a dot comes before digits and letters and a shorter name
// before its extensions: "app.dashed" stands before "applescript", "display" before "display.2". A
// row out of place stops the build at the static_assert; a repeated name passes it, and find then
// returns the first of the two.
struct Row {
  std::string_view name;
  std::string_view file;  // in symbols/, without ".svg"
};

// Sorted by name.
constexpr auto rows = std::to_array<Row>({
    {"accessibility", "preferences-desktop-accessibility"},
    {"airplane", "airplane-mode"},
    {"alarm", "alarm"},
    {"app.badge", "preferences-desktop-apps"},
    {"app.badge.checkmark", "emblem-ok"},
    {"app.badge.fill", "preferences-desktop-apps"},
    {"app.dashed", "view-app-grid"},
    {"applescript", "text-editor"},
    {"arrow.clockwise", "media-playlist-repeat"},
    {"arrow.down.circle.fill", "software-update-available"},
    {"arrow.triangle.branch", "media-playlist-shuffle"},
    {"arrow.triangle.turn.up.right.circle", "go-jump"},
    {"arrow.uturn.right.circle.fill", "go-jump"},
    {"banknote.fill", "auth-smartcard"},
    {"battery.25", "battery-level-30"},
    {"battery.50", "battery-level-50"},
    {"bed.double.fill", "weather-clear-night"},
    {"bell.and.waves.left.and.right", "audio-volume-high"},
    {"bell.badge", "preferences-system-notifications"},
    {"bell.badge.fill", "preferences-system-notifications"},
    {"bell.fill", "preferences-system-notifications"},
    {"bolt.fill", "thunderbolt"},
    {"bolt.slash.fill", "battery-caution"},
    {"briefcase.fill", "emoji-objects"},
    {"bubble.left.and.text.bubble.right", "chat-message-new"},
    {"bubble.left.fill", "chat-message-new"},
    {"building.2.fill", "network-workgroup"},
    {"calendar", "x-office-calendar"},
    {"calendar.badge.clock", "appointment-soon"},
    {"calendar.badge.plus", "appointment-new"},
    {"camera.fill", "camera-photo"},
    {"camera.viewfinder", "applets-screenshooter"},
    {"car.fill", "emoji-travel"},
    {"cart.fill", "emoji-objects"},
    {"character.cursor.ibeam", "insert-text"},
    {"checkmark", "emblem-ok"},
    {"checkmark.circle", "emblem-ok"},
    {"checkmark.circle.fill", "emblem-ok"},
    {"checkmark.shield.fill", "emblem-ok"},
    {"chevron.down", "pan-down"},
    {"chevron.left.forwardslash.chevron.right", "text-editor"},
    {"chevron.right", "pan-end"},
    {"circle", "radio"},
    {"circle.dashed", "content-loading"},
    {"circle.dotted", "content-loading"},
    {"circle.lefthalf.filled", "preferences-desktop-appearance"},
    {"clipboard", "edit-copy"},
    {"clock", "preferences-system-time"},
    {"clock.fill", "preferences-system-time"},
    {"cloud.fill", "weather-overcast"},
    {"command", "preferences-desktop-keyboard-shortcuts"},
    {"creditcard", "auth-smartcard"},
    {"creditcard.fill", "auth-smartcard"},
    {"cup.and.saucer", "emoji-food"},
    {"cup.and.saucer.fill", "emoji-food"},
    {"curlybraces", "curlybraces"},
    {"cursorarrow.click", "input-mouse"},
    {"desktopcomputer", "video-display"},
    {"display", "video-display"},
    {"display.2", "video-joined-displays"},
    {"doc", "text-x-generic"},
    {"doc.fill", "text-x-generic"},
    {"doc.on.clipboard", "edit-paste"},
    {"doc.questionmark", "dialog-question"},
    {"doc.text", "text-x-generic"},
    {"dot.radiowaves.left.and.right", "network-transmit-receive"},
    {"drop.fill", "weather-showers"},
    {"ellipsis", "view-more-horizontal"},
    {"envelope.badge", "mail-unread"},
    {"envelope.badge.fill", "mail-mark-important"},
    {"envelope.fill", "mail-unread"},
    {"equal.square", "accessories-calculator"},
    {"exclamationmark.bubble", "dialog-warning"},
    {"exclamationmark.bubble.fill", "dialog-warning"},
    {"exclamationmark.circle.fill", "dialog-warning"},
    {"exclamationmark.shield.fill", "dialog-warning"},
    {"exclamationmark.triangle.fill", "dialog-warning"},
    {"externaldrive", "drive-removable-media"},
    {"externaldrive.fill", "drive-removable-media"},
    {"eye.circle.fill", "view-reveal"},
    {"eye.slash.fill", "view-conceal"},
    {"figure.cooldown", "preferences-desktop-accessibility"},
    {"figure.walk", "preferences-desktop-accessibility"},
    {"filemenu.and.selection", "open-menu"},
    {"flag.fill", "emoji-flags"},
    {"flame.fill", "weather-severe-alert"},
    {"folder.badge.gearshape", "folder-saved-search"},
    {"folder.badge.plus", "folder-new"},
    {"folder.fill", "folder"},
    {"forward.frame.fill", "go-jump"},
    {"function", "accessories-calculator"},
    {"gamecontroller.fill", "input-gaming"},
    {"gauge.with.dots.needle.33percent", "power-profile-balanced"},
    {"gearshape", "emblem-system"},
    {"gearshape.2.fill", "emblem-system"},
    {"gearshape.fill", "emblem-system"},
    {"globe", "web-browser"},
    {"hammer.fill", "applications-engineering"},
    {"hand.raised", "preferences-system-privacy"},
    {"hand.raised.fill", "preferences-system-privacy"},
    {"hand.wave.fill", "emoji-people"},
    {"headphones", "audio-headphones"},
    {"heart.fill", "emote-love"},
    {"hourglass", "content-loading"},
    {"house.fill", "user-home"},
    {"internaldrive.fill", "drive-harddisk"},
    {"keyboard", "input-keyboard"},
    {"ladybug.fill", "applications-science"},
    {"laptopcomputer", "computer"},
    {"leaf.fill", "emoji-nature"},
    {"lightbulb.fill", "dialog-information"},
    {"line.3.horizontal", "list-drag-handle"},
    {"link", "insert-link"},
    {"link.badge.plus", "insert-link"},
    {"list.bullet.indent", "format-indent-more"},
    {"list.bullet.rectangle", "view-list-bullet"},
    {"location.fill", "mark-location"},
    {"lock.fill", "changes-prevent"},
    {"macwindow", "focus-windows"},
    {"macwindow.badge.plus", "window-new"},
    {"magnifyingglass", "edit-find"},
    {"mappin.and.ellipse", "mark-location"},
    {"megaphone.fill", "send-to"},
    {"menubar.rectangle", "view-list-bullet"},
    {"mic.fill", "audio-input-microphone"},
    {"minus.circle.fill", "window-close"},
    {"moon", "weather-clear-night"},
    {"moon.fill", "weather-clear-night"},
    {"moon.zzz", "weather-clear-night"},
    {"moon.zzz.fill", "weather-clear-night"},
    {"music.note", "emblem-music"},
    {"network", "network-wired"},
    {"note.text", "accessories-text-editor"},
    {"paintbrush.fill", "applications-graphics"},
    {"pause.circle", "media-playback-pause"},
    {"pause.circle.fill", "media-playback-pause"},
    {"pencil", "document-edit"},
    {"pencil.circle.fill", "document-edit"},
    {"person.3.fill", "system-users"},
    {"person.fill", "avatar-default"},
    {"phone.fill", "call-start"},
    {"photo.badge.arrow.down", "image-x-generic"},
    {"photo.fill", "image-x-generic"},
    {"pin.fill", "mark-location"},
    {"play.fill", "media-playback-start"},
    {"play.rectangle", "media-playback-start"},
    {"playpause", "media-playback-pause"},
    {"plus", "list-add"},
    {"plus.circle.fill", "list-add"},
    {"power", "system-shutdown"},
    {"powerplug", "ac-adapter"},
    {"puzzlepiece.extension", "package-x-generic"},
    {"questionmark", "questionmark-circle"},
    {"questionmark.circle", "questionmark-circle"},
    {"questionmark.square.dashed", "dialog-question"},
    {"rectangle.split.2x1", "view-dual"},
    {"repeat", "media-playlist-repeat"},
    {"shippingbox.fill", "package-x-generic"},
    {"sidebar.trailing", "view-dual"},
    {"slider.horizontal.3", "preferences-other"},
    {"sparkles", "starred"},
    {"speaker.slash.fill", "audio-volume-muted"},
    {"speaker.wave.2", "audio-volume-medium"},
    {"speaker.wave.2.bubble", "audio-speakers"},
    {"speaker.wave.2.fill", "audio-volume-medium"},
    {"speedometer", "power-profile-performance"},
    {"square.2.layers.3d", "view-paged"},
    {"square.and.pencil", "document-edit"},
    {"square.grid.2x2.fill", "view-grid"},
    {"star.fill", "starred"},
    {"stop.circle", "media-playback-stop"},
    {"stop.circle.fill", "media-playback-stop"},
    {"stop.fill", "media-playback-stop"},
    {"sun.max.fill", "weather-clear"},
    {"sunrise.fill", "daytime-sunrise"},
    {"tablecells.fill", "x-office-spreadsheet"},
    {"terminal", "utilities-terminal"},
    {"terminal.fill", "utilities-terminal"},
    {"text.cursor", "insert-text"},
    {"text.viewfinder", "edit-find"},
    {"textformat", "format-text-rich"},
    {"timer", "alarm"},
    {"trash", "user-trash"},
    {"tray.and.arrow.down.fill", "folder-download"},
    {"tray.full.fill", "mail-send-receive"},
    {"video", "camera-video"},
    {"video.fill", "camera-video"},
    {"wand.and.stars", "emoji-symbols"},
    {"wifi", "network-wireless"},
    {"wifi.exclamationmark", "network-wireless"},
    {"wrench.and.screwdriver.fill", "applications-system"},
    {"xmark", "window-close"},
    {"xmark.app", "window-close"},
    {"xmark.circle.fill", "process-stop"},
});

// The lookup below is a binary search.
static_assert(std::is_sorted(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; }));

// Gives null unless the whole name matches, case included. lower_bound finds the first row not
// less than `name`, which needn't be a match: "bell" lands on "bell.and.waves.left.and.right" and
// yields null. A name past the last row, such as "zebra", gives end(), which has to be ruled out
// before the row is read.
const Row* find(std::string_view name) {
  const auto row = std::lower_bound(rows.begin(), rows.end(), name, [](const Row& r, std::string_view n) { return r.name < n; });
  return row != rows.end() && row->name == name ? &*row : nullptr;
}

// The resource path for a name: "moon" finds weather-clear-night and gives
// ":/symbols/weather-clear-night.svg"; an unknown name gives ":/symbols/fallback.svg".
QString fileOf(std::string_view name) {
  // The initialiser runs once, at the first call, before a path is handed out that needs the
  // resources. registerSymbols stands outside the namespace because Q_INIT_RESOURCE can't be used
  // inside one.
  static const bool registered = (registerSymbols(), true);
  (void)registered;
  const Row* row = find(name);
  const std::string_view file = row != nullptr ? row->file : std::string_view("fallback");
  return QStringLiteral(":/symbols/") + QString::fromLatin1(file.data(), static_cast<qsizetype>(file.size())) +
         QStringLiteral(".svg");
}

}  // namespace

// Tells a name in the table from one that would get the fallback; symbol needs no such check
// first, as it draws either.
bool hasSymbol(std::string_view name) { return find(name) != nullptr; }

QPixmap symbol(std::string_view name, const QColor& tint, int side, qreal devicePixelRatio) {
  // The size in real pixels: 16 at a ratio of 1.25 gives 20, and 15 gives 18.75, rounded to 19. It
  // is at least 1, since a side of 0 would make a null pixmap, on which no painter can begin.
  const int pixels = std::max(1, qRound(side * devicePixelRatio));
  // Every card draws the same few symbols: each is drawn from its file once per colour and size.
  const QString key = QStringLiteral("symbol:%1:%2:%3:%4")
                          .arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())))
                          .arg(tint.rgba())
                          .arg(pixels)
                          .arg(devicePixelRatio);
  QPixmap pixmap;
  // The key holds the ratio as well as the pixels, because 16 at 2.0 and 32 at 1.0 are both 32
  // pixels wide but differ in the ratio set on the pixmap. The tint's alpha is part of the key
  // too.
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  pixmap = QPixmap(pixels, pixels);
  // A new QPixmap's contents are undefined, and whatever alpha they had would be tinted along with
  // the icon.
  pixmap.fill(Qt::transparent);
  {
    // The braces end the painter before the pixmap is given its ratio and copied into the cache.
    QPainter painter(&pixmap);
    // Just the opacity of what is drawn here matters, not its colours. The icon is stretched to
    // the full square; a file that can't be loaded draws nothing and leaves the pixmap
    // transparent.
    QSvgRenderer(fileOf(name)).render(&painter, QRectF(0, 0, pixels, pixels));
    // The shape keeps its coverage; every pixel of it takes the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn multiplies the tint by the alpha already there: a half-covered edge pixel ends up
    // with half the tint's opacity, and the empty background stays transparent.
    painter.fillRect(pixmap.rect(), tint);
  }
  // Set after painting, so that the painter works in real pixels. With a ratio of 2.0 set before,
  // a 32-pixel pixmap would measure 16 units, and the 32-unit square would show just its top left
  // quarter.
  pixmap.setDevicePixelRatio(devicePixelRatio);
  // Stored under the name asked for, not the file: "gearshape" and "gearshape.fill" make two
  // entries of one picture. The cache may drop entries when it is full; the symbol is then drawn
  // again.
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

}  // namespace brindlet::Theme
