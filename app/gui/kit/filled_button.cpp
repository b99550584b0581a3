#include "gui/kit/filled_button.h"

#include <QEvent>
#include <QPushButton>

#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"

namespace brindlet::Kit {

namespace {

class BrandFill final : public QObject {
 public:
  explicit BrandFill(QPushButton& button) : QObject(&button), button_(button) {
    button.installEventFilter(this);
    fill();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange && !filling_) fill();
    return false;
  }

 private:
  void fill() {
    filling_ = true;
    QPalette palette = button_.palette();
    palette.setColor(QPalette::Button, Theme::color(Theme::ThemeColor::brand, Theme::appearanceOf(button_)));
    palette.setColor(QPalette::ButtonText, Theme::color(Theme::Semantic::onTint, Theme::appearanceOf(button_)));
    button_.setPalette(palette);
    filling_ = false;
  }

  QPushButton& button_;
  bool filling_ = false;
};

}  // namespace

void fillWithBrand(QPushButton& button) {
  if (button.findChild<BrandFill*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) new BrandFill(button);
}

}  // namespace brindlet::Kit
