#pragma once
// The font a desktop announces for the text of its apps, as its settings hold it, and where each
// desktop keeps it. GTK's desktops write a Pango description ("Sans 14", "Noto Sans Bold 10",
// "Cantarell 11"): XFCE in its settings daemon (xfconf's xsettings channel, /Gtk/FontName, which
// xfsettingsd announces as XSETTINGS' Gtk/FontName), GNOME in its settings
// (org.gnome.desktop.interface font-name, read through the settings portal). Plasma writes
// Qt's own form ("Noto Sans,10,-1,5,50,0,0,0,0,0") under [General] font= in kdeglobals, and
// shows Noto Sans at 10 points where that names none.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "apps/current_desktop.h"

namespace brindlet::DesktopFont {

// A Pango description's font. A part it doesn't name stays as it is in the font it changes.
struct Description {
  QStringList families;  // the first wanted, the others in its place; empty: names none
  int weight = 400;      // OpenType's scale (Qt's too): 100 thin, 400 regular, 700 bold
  enum class Slant { upright, italic, oblique };
  Slant slant = Slant::upright;
  int stretch = 100;  // the width, in per cent of the regular one
  bool smallCaps = false;
  double size = 0;  // 0: names none
  bool pixels = false;  // the size in pixels ("12px"), else in points

  bool operator==(const Description&) const = default;
};

// The description read as Pango reads it: from its end, the font features ("#…") and variations
// ("@…") left out, then the size, then the style words (weight, slant, stretch, small capitals,
// gravity), and the list of families before them (a comma ends the list and keeps style words
// inside a family's name). Nothing for a text that names neither a family nor a size.
std::optional<Description> fromPango(QStringView text);

// A font as a desktop announces it: a Pango description, or Qt's own form.
struct Announced {
  enum class Form { pango, qt };
  Form form = Form::pango;
  QString text;

  bool operator==(const Announced&) const = default;
};

// Where the desktop keeps it: XFCE's settings daemon, GNOME's settings through the portal,
// Plasma's kdeglobals. Any other desktop announces none that we read: Qt's font stays.
enum class Source { none, xfconf, portal, kdeGlobals };
Source sourceOn(CurrentDesktop::Known desktop);

// The value of [General] font= in the text of a kdeglobals file; nothing when it names none.
std::optional<QString> kdeGlobalsFont(QStringView text);

// Plasma's font: what the first kdeglobals file that names one says (the person's before the
// system's), else Plasma's own default, Noto Sans at 10 points.
Announced plasmaFont(const std::optional<QString>& named);

}  // namespace brindlet::DesktopFont
