#include "gui/kit/filled_button.h"

#include <QEvent>
#include <QPushButton>

#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"

namespace brindlet::Kit {

namespace {

class BrandFill final : public QObject {
 public:
  BrandFill(QPushButton& button, bool whileChecked) : QObject(&button), button_(button), whileChecked_(whileChecked) {
    button.installEventFilter(this);
    if (whileChecked) QObject::connect(&button, &QPushButton::toggled, this, [this] { fill(); });
    fill();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange && !filling_) fill();
    return false;
  }

 private:
  void fill() {
    filling_ = true;
    if (whileChecked_ && !button_.isChecked()) {
      button_.setPalette(QPalette());  // the window's own colours again
      filling_ = false;
      return;
    }
    QPalette palette = button_.palette();
    palette.setColor(QPalette::Button, Theme::color(Theme::ThemeColor::brand, Theme::appearanceOf(button_)));
    palette.setColor(QPalette::ButtonText, Theme::color(Theme::Semantic::onTint, Theme::appearanceOf(button_)));
    button_.setPalette(palette);
    filling_ = false;
  }

  QPushButton& button_;
  bool whileChecked_;
  bool filling_ = false;
};

void fill(QPushButton& button, bool whileChecked) {
  if (button.findChild<BrandFill*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) new BrandFill(button, whileChecked);
}

}  // namespace

void fillWithBrand(QPushButton& button) { fill(button, false); }

void fillWithBrandWhileChecked(QPushButton& button) { fill(button, true); }

}  // namespace brindlet::Kit
