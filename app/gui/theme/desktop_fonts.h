#pragma once
// The font the desktop announces for its apps' text, read where the desktop keeps it
// (core/theme/desktop_font.h) and followed as it changes, never waiting on the Qt thread: XFCE's
// settings daemon (xfconf's xsettings channel, /Gtk/FontName, and its PropertyChanged), GNOME's
// settings through the settings portal (org.gnome.desktop.interface font-name, and its
// SettingChanged), Plasma's kdeglobals (read away from the Qt thread, and again when KDE's
// settings announce a change to it). Qt itself takes the desktop's font on none of GNOME and
// XFCE without loading GTK, nor Plasma's default where kdeglobals names none.
#include <QFont>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

#include "core/theme/desktop_font.h"

namespace brindlet::Theme {

class DesktopFonts : public QObject {
  Q_OBJECT
 public:
  explicit DesktopFonts(QObject* parent = nullptr) : QObject(parent) {}
  // What the desktop announces; nothing until it has, and on a desktop whose font we don't read.
  virtual std::optional<DesktopFont::Announced> announced() const = 0;

 Q_SIGNALS:
  void changed();
};

// Runs a piece of file work away from the Qt thread (the application's saver).
using Elsewhere = std::function<void(std::function<void()> work)>;

// The current session's desktop's (XDG_CURRENT_DESKTOP); its answers arrive later, each
// announced by `changed`. Plasma's kdeglobals files are looked for in `configFolders`, the
// person's first (QStandardPaths' GenericConfigLocation), and read through `elsewhere`.
DesktopFonts* desktopFonts(QObject* parent, Elsewhere elsewhere, QStringList configFolders);

// The font announced, the parts a Pango description doesn't name taken from `base`; nothing
// for a description or a Qt form that names no font.
std::optional<QFont> fontOf(const DesktopFont::Announced& announced, const QFont& base);

// Makes the application's font the desktop's, now and at each change it announces.
void followDesktopFont(DesktopFonts& fonts);

}  // namespace brindlet::Theme
