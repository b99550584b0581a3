/*
 * Gives a widget or tab an icon through a palette follower whose callback asks for the colour and
 * renders the symbol anew. All four public functions end in tint(); those taking an ink first turn
 * it into a colour function.
 */
#include "gui/kit/symbol_tint.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>

#include "gui/kit/palette_follower.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace {

// A widget (or a tab) shows one symbol: a new one replaces what was there.
void tint(QWidget& widget, int tab, std::string name, int size, Theme::WidgetColour colour) {
  // The tab index is part of the role, so tab 2 uses "symbol 2" and doesn't replace the follower
  // of tab 1. A widget's own symbol uses -1.
  Kit::PaletteFollower::follow(widget, QStringLiteral("symbol %1").arg(tab),
                               [&widget, tab, name = std::move(name), size, colour = std::move(colour)] {
    const QPixmap picture = Theme::symbol(name, colour(widget), size, widget.devicePixelRatioF());
    // The widget's type decides where the picture goes; a widget of another type is left
    // unchanged.
    if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
      tabs->setTabIcon(tab, QIcon(picture));
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
      label->setPixmap(picture);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
      button->setIcon(QIcon(picture));
    }
  });
}

// The named colour in the appearance the widget is drawn in.
Theme::WidgetColour askedOf(Kit::Ink ink) {
  // The ink is captured by value because the returned function is kept and called after this one
  // has ended.
  return [ink](const QWidget& shown) { return Kit::inkColour(ink, shown); };
}

}  // namespace

void showSymbol(QWidget& widget, std::string name, int size, Theme::WidgetColour colour) {
  tint(widget, -1, std::move(name), size, std::move(colour));
}

void showTabSymbol(QTabWidget& tabs, int index, std::string name, int size, Theme::WidgetColour colour) {
  tint(tabs, index, std::move(name), size, std::move(colour));
}

void showSymbol(QWidget& widget, std::string name, int size, Kit::Ink ink) {
  tint(widget, -1, std::move(name), size, askedOf(ink));
}

void showTabSymbol(QTabWidget& tabs, int index, std::string name, int size, Kit::Ink ink) {
  tint(tabs, index, std::move(name), size, askedOf(ink));
}

}  // namespace brindlet
