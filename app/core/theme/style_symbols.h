/*
 * Holds the symbol names as a compile-time table that any file can include and share. The order is
 * part of the data, so moving an entry moves it in the picker too.
 */
#pragma once
// The 64 symbols a person may give a macro as its icon, in the order the style picker shows them.
#include <array>
#include <string_view>

namespace brindlet::Theme {

// The size is written out, so a 65th name doesn't compile, but taking one away without lowering 64
// does compile and leaves an empty name at the end. The views point at string literals, which last
// as long as the program.
inline constexpr std::array<std::string_view, 64> styleSymbols{
    "bolt.fill",        "star.fill",          "heart.fill",        "flag.fill",
    "bell.fill",        "moon.fill",          "sun.max.fill",      "cloud.fill",
    "house.fill",       "briefcase.fill",     "building.2.fill",   "cup.and.saucer.fill",
    "bed.double.fill",  "car.fill",           "airplane",          "figure.walk",
    "laptopcomputer",   "desktopcomputer",    "display",           "keyboard",
    "internaldrive.fill", "externaldrive.fill", "wifi",            "battery.50",
    "terminal.fill",    "hammer.fill",        "wrench.and.screwdriver.fill", "gearshape.fill",
    "ladybug.fill",     "shippingbox.fill",   "network",           "lock.fill",
    "doc.fill",         "folder.fill",        "tray.full.fill",    "envelope.fill",
    "calendar",         "clock.fill",         "timer",             "hourglass",
    "music.note",       "play.fill",          "headphones",        "speaker.wave.2.fill",
    "mic.fill",         "camera.fill",        "photo.fill",        "video.fill",
    "person.fill",      "person.3.fill",      "hand.wave.fill",    "bubble.left.fill",
    "phone.fill",       "globe",              "link",              "magnifyingglass",
    "wand.and.stars",   "sparkles",           "flame.fill",        "leaf.fill",
    "drop.fill",        "paintbrush.fill",    "gamecontroller.fill", "cart.fill",
};

}  // namespace brindlet::Theme
