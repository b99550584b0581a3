/*
 * Resolves a named ink to a colour for a widget's current appearance and keeps the widget's text
 * in it through a palette follower.
 */
#include "gui/kit/text_tint.h"

#include <QWidget>

#include "gui/kit/palette_follower.h"

namespace brindlet::Kit {

QColor inkColour(const Ink& ink, const QWidget& drawnIn) {
  const Theme::Appearance appearance = Theme::appearanceOf(drawnIn);
  return std::visit([&](auto named) { return Theme::color(named, appearance); }, ink);
}

void tintText(QWidget& widget, Ink ink) {
  PaletteFollower::follow(widget, QStringLiteral("textTint"), [&widget, ink] {
    // Starts from the widget's present palette so that only WindowText changes.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, inkColour(ink, widget));
    widget.setPalette(palette);
  });
}

}  // namespace brindlet::Kit
