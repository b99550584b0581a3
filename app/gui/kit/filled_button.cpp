/*
 * Gives a button a palette of its own through a paint function, run by a palette follower and
 * again on each `toggled`. The public functions differ in the paint function they hand to
 * `keepColoured`.
 */
#include "gui/kit/filled_button.h"

#include <QPushButton>

#include <functional>

#include "gui/kit/palette_follower.h"
#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"

namespace brindlet::Kit {

namespace {

using Paint = std::function<bool(QPalette&, const QAbstractButton&)>;

bool brand(QPalette& palette, const QAbstractButton& button) {
  palette.setColor(QPalette::Button, Theme::color(Theme::ThemeColor::brand, Theme::appearanceOf(button)));
  palette.setColor(QPalette::ButtonText, Theme::color(Theme::Semantic::onTint, Theme::appearanceOf(button)));
  return true;
}

// Sets the button's own colours (`paint`, which says false for none: the window's colours) now,
// whenever its palette changes and whenever it is checked or unchecked.
void keepColoured(QAbstractButton& button, Paint paint) {
  auto& follower = PaletteFollower::follow(button, QStringLiteral("buttonColours"), [&button, paint = std::move(paint)] {
    QPalette palette = button.palette();
    // A default QPalette sets no colours, so the button goes back to those it inherits.
    button.setPalette(paint(palette, button) ? palette : QPalette());
  });
  QObject::connect(&button, &QAbstractButton::toggled, &follower, &PaletteFollower::apply);
}

}  // namespace

void fillWithBrand(QPushButton& button) { keepColoured(button, &brand); }

void fillWithBrandWhileChecked(QPushButton& button) {
  // While unchecked, `brand` isn't run and the false result takes the button's own palette away.
  keepColoured(button, [](QPalette& palette, const QAbstractButton& shown) { return shown.isChecked() && brand(palette, shown); });
}

void showTextSecondary(QAbstractButton& button) {
  keepColoured(button, [](QPalette& palette, const QAbstractButton&) {
    // Reads one role and writes another, so running it again on its own result gives the same
    // colour.
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::PlaceholderText));
    return true;
  });
}

}  // namespace brindlet::Kit
