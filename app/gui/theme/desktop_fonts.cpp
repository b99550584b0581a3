/*
 * Picks a font source for the session's desktop and turns what it announces into the application's
 * font. Each source that reads a font passes its answers to `take`, which stores them and emits
 * `changed`. `followDesktopFont` listens to that signal, converts the announcement with `fontOf`
 * and hands the result to `setApplicationFont`. Subscriptions are made before the first read, so a
 * change in between isn't missed.
 */
#include "gui/theme/desktop_fonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QPointer>

#include <cmath>
#include <utility>

#include "apps/current_desktop.h"
#include "gui/theme/fonts.h"
#include "gui/theme/settings_bus.h"

namespace brindlet::Theme {

namespace {

using DesktopFont::Announced;
using SettingsBus::gnomeInterface;
using SettingsBus::xsettingsChannel;

// Keeps what the desktop announced last and says when it changes.
class AnnouncedFonts : public DesktopFonts {
 public:
  using DesktopFonts::DesktopFonts;
  std::optional<Announced> announced() const override { return announced_; }

 protected:
  // Stores before it emits, so a listener calling `announced()` sees the new value. An equal
  // answer is dropped, as when a read and a signal bring the same font; an empty one clears an
  // earlier announcement.
  void take(std::optional<Announced> announced) {
    if (announced == announced_) return;
    announced_ = std::move(announced);
    Q_EMIT changed();
  }

 private:
  std::optional<Announced> announced_;
};

// A Pango description, when the value is a text.
std::optional<Announced> pangoText(const QVariant& value) {
  // A value of another type, an invalid one included, counts as no announcement.
  if (value.userType() != QMetaType::QString) return std::nullopt;
  return Announced{.form = Announced::Form::pango, .text = value.toString()};
}

const QString fontProperty = QStringLiteral("/Gtk/FontName");

// XFCE: its settings daemon holds the font that xfsettingsd announces to GTK's apps.
class XfconfFonts final : public AnnouncedFonts {
  Q_OBJECT
 public:
  explicit XfconfFonts(QObject* parent) : AnnouncedFonts(parent) {
    // Without a session bus nothing is announced, and the application's font stays as it is.
    if (!QDBusConnection::sessionBus().isConnected()) return;
    SettingsBus::followXfconf(*this, QStringLiteral("PropertyChanged"), SLOT(propertyChanged(QDBusMessage)));
    SettingsBus::followXfconf(*this, QStringLiteral("PropertyRemoved"), SLOT(propertyRemoved(QDBusMessage)));
    read();
  }

 private Q_SLOTS:
  void propertyChanged(const QDBusMessage& signal) {
    const QList<QVariant> arguments = signal.arguments();
    if (arguments.size() == 3 && isFont(arguments)) take(pangoText(SettingsBus::unwrapped(arguments[2])));
  }

  // Set back: the system's default holds again.
  void propertyRemoved(const QDBusMessage& signal) {
    // No value is taken from this signal, so the daemon is asked again for what now holds.
    if (const QList<QVariant> arguments = signal.arguments(); arguments.size() >= 2 && isFont(arguments)) read();
  }

 private:
  // Callers check the number of arguments first, as this indexes the first two unchecked.
  static bool isFont(const QList<QVariant>& arguments) {
    return arguments[0].toString() == xsettingsChannel && arguments[1].toString() == fontProperty;
  }

  void read() {
    SettingsBus::readXfconf(*this, xsettingsChannel, fontProperty, [this](const QVariant& value) { take(pangoText(value)); });
  }
};

const QString fontNameKey = QStringLiteral("font-name");

// GNOME: its settings' font, through the settings portal.
class PortalFonts final : public AnnouncedFonts {
  Q_OBJECT
 public:
  explicit PortalFonts(QObject* parent) : AnnouncedFonts(parent) {
    if (!QDBusConnection::sessionBus().isConnected()) return;
    SettingsBus::followPortal(*this, SLOT(settingChanged(QDBusMessage)));
    SettingsBus::readPortal(*this, gnomeInterface, fontNameKey, [this](const QVariant& value) { take(pangoText(value)); });
  }

 private Q_SLOTS:
  void settingChanged(const QDBusMessage& signal) {
    const QList<QVariant> arguments = signal.arguments();
    if (arguments.size() == 3 && arguments[0].toString() == gnomeInterface && arguments[1].toString() == fontNameKey) {
      take(pangoText(SettingsBus::unwrapped(arguments[2])));
    }
  }
};

// Plasma: kdeglobals, the person's over the system's, else Plasma's default. Read again when
// KDE's settings say that they wrote it (KConfig's change notice on the session bus).
class PlasmaFonts final : public AnnouncedFonts {
  Q_OBJECT
 public:
  PlasmaFonts(QObject* parent, Elsewhere elsewhere, QStringList configFolders)
      : AnnouncedFonts(parent), elsewhere_(std::move(elsewhere)) {
    // Keeps the folders' order, on which the precedence in `read` rests.
    for (const QString& folder : configFolders) files_ << folder + QStringLiteral("/kdeglobals");
    // The empty service name accepts the notice from any sender. There is no check for a bus here,
    // since the first reading needs only the files.
    QDBusConnection::sessionBus().connect(QString(), QStringLiteral("/kdeglobals"), QStringLiteral("org.kde.kconfig.notify"),
                                          QStringLiteral("ConfigChanged"), this, SLOT(configChanged(QDBusMessage)));
    read();
  }

 private Q_SLOTS:
  void configChanged(const QDBusMessage&) { read(); }

 private:
  void read() {
    const int reading = ++readings_;
    // The work gets copies and a `QPointer`, never a bare `this`: the object may be destroyed
    // while the files are read. `self` is followed only in the queued call below, on the
    // application's thread, which is also where `readings_` is compared.
    elsewhere_([self = QPointer<PlasmaFonts>(this), files = files_, reading] {
      std::optional<QString> named;
      for (const QString& path : files) {
        QFile file(path);
        // A file that can't be opened, or that names no font, leaves `named` empty and the next
        // one is tried; the first that names a font wins.
        if (file.open(QIODevice::ReadOnly)) named = DesktopFont::kdeGlobalsFont(QString::fromUtf8(file.readAll()));
        if (named) break;
      }
      // Posted to the application object, which doesn't depend on this one still existing. Being
      // queued, the answer comes after the constructor has returned, even if `elsewhere` runs its
      // work at once.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [self, reading, font = DesktopFont::plasmaFont(named)] {
            // If a second reading starts before the first has answered, `readings_` is 2 and the
            // answer numbered 1 is dropped, so older contents can't replace newer ones.
            if (self && reading == self->readings_) self->take(font);
          },
          Qt::QueuedConnection);
    });
  }

  Elsewhere elsewhere_;
  QStringList files_;
  int readings_ = 0;  // only the latest reading's answer counts
};

// A desktop whose font we don't read.
class NoFonts final : public AnnouncedFonts {
 public:
  using AnnouncedFonts::AnnouncedFonts;
};

// Lays a description over `font`. Missing families or a size of 0 keep what `font` has, while
// weight, slant, stretch and capitals are always set from the description. A pixel size is rounded
// to a whole number (13.5 gives 14); a point size keeps its fraction.
QFont described(const DesktopFont::Description& description, QFont font) {
  if (!description.families.isEmpty()) font.setFamilies(description.families);
  if (description.size > 0 && description.pixels) font.setPixelSize(static_cast<int>(std::lround(description.size)));
  if (description.size > 0 && !description.pixels) font.setPointSizeF(description.size);
  font.setWeight(static_cast<QFont::Weight>(description.weight));
  switch (description.slant) {
    case DesktopFont::Description::Slant::upright:
      font.setStyle(QFont::StyleNormal);
      break;
    case DesktopFont::Description::Slant::italic:
      font.setStyle(QFont::StyleItalic);
      break;
    case DesktopFont::Description::Slant::oblique:
      font.setStyle(QFont::StyleOblique);
      break;
  }
  font.setStretch(description.stretch);
  font.setCapitalization(description.smallCaps ? QFont::SmallCaps : QFont::MixedCase);
  return font;
}

}  // namespace

// Never returns null: a desktop without a source gets an object that announces nothing, so callers
// need no special case. The result belongs to `parent`. Only Plasma's source uses `elsewhere` and
// `configFolders`.
DesktopFonts* desktopFonts(QObject* parent, Elsewhere elsewhere, QStringList configFolders) {
  switch (DesktopFont::sourceOn(CurrentDesktop::known(CurrentDesktop::ofThisSession()))) {
    case DesktopFont::Source::xfconf:
      return new XfconfFonts(parent);
    case DesktopFont::Source::portal:
      return new PortalFonts(parent);
    case DesktopFont::Source::kdeGlobals:
      return new PlasmaFonts(parent, std::move(elsewhere), std::move(configFolders));
    case DesktopFont::Source::none:
      break;
  }
  return new NoFonts(parent);
}

std::optional<QFont> fontOf(const Announced& announced, const QFont& base) {
  // Qt's form describes a whole font, so `base` plays no part in it.
  if (announced.form == Announced::Form::qt) {
    QFont font;
    if (announced.text.isEmpty() || !font.fromString(announced.text)) return std::nullopt;
    return font;
  }
  const std::optional<DesktopFont::Description> description = DesktopFont::fromPango(announced.text);
  if (!description) return std::nullopt;
  return described(*description, base);
}

void followDesktopFont(DesktopFonts& fonts) {
  const auto follow = [&fonts] {
    const std::optional<Announced> announced = fonts.announced();
    if (!announced) return;
    // The base is the application's font at that moment, so a size the description leaves out
    // carries over from the font applied last: after one of 14 points, a description without a
    // size stays at 14.
    if (const std::optional<QFont> font = fontOf(*announced, QApplication::font())) setApplicationFont(*font);
  };
  // With `fonts` as context the connection ends with it, so the captured reference can't outlive
  // the object. The direct call below covers an announcement made before this connection.
  QObject::connect(&fonts, &DesktopFonts::changed, &fonts, follow);
  follow();
}

}  // namespace brindlet::Theme

#include "desktop_fonts.moc"
