#include "gui/kit/filled_button.h"

#include <QEvent>
#include <QPushButton>

#include <functional>

#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"

namespace brindlet::Kit {

namespace {

// Sets the button's own colours (`paint`, which says false for none: the window's colours) now,
// whenever its palette changes and whenever it is checked or unchecked.
class ButtonColours final : public QObject {
 public:
  using Paint = std::function<bool(QPalette&, const QAbstractButton&)>;

  ButtonColours(QAbstractButton& button, Paint paint) : QObject(&button), button_(button), paint_(std::move(paint)) {
    button.installEventFilter(this);
    QObject::connect(&button, &QAbstractButton::toggled, this, [this] { apply(); });
    apply();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange && !applying_) apply();
    return false;
  }

 private:
  void apply() {
    applying_ = true;
    QPalette palette = button_.palette();
    button_.setPalette(paint_(palette, button_) ? palette : QPalette());
    applying_ = false;
  }

  QAbstractButton& button_;
  Paint paint_;
  bool applying_ = false;
};

bool brand(QPalette& palette, const QAbstractButton& button) {
  palette.setColor(QPalette::Button, Theme::color(Theme::ThemeColor::brand, Theme::appearanceOf(button)));
  palette.setColor(QPalette::ButtonText, Theme::color(Theme::Semantic::onTint, Theme::appearanceOf(button)));
  return true;
}

void keepColoured(QAbstractButton& button, ButtonColours::Paint paint) {
  if (button.findChild<ButtonColours*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
    new ButtonColours(button, std::move(paint));
  }
}

}  // namespace

void fillWithBrand(QPushButton& button) { keepColoured(button, &brand); }

void fillWithBrandWhileChecked(QPushButton& button) {
  keepColoured(button, [](QPalette& palette, const QAbstractButton& shown) { return shown.isChecked() && brand(palette, shown); });
}

void showTextSecondary(QAbstractButton& button) {
  keepColoured(button, [](QPalette& palette, const QAbstractButton&) {
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::PlaceholderText));
    return true;
  });
}

}  // namespace brindlet::Kit
