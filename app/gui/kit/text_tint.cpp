#include "gui/kit/text_tint.h"

#include <QEvent>
#include <QWidget>

namespace brindlet::Kit {

namespace {

class TextTint final : public QObject {
 public:
  TextTint(QWidget& widget, Ink ink) : QObject(&widget), widget_(widget), ink_(ink) {
    widget.installEventFilter(this);
    apply();
  }

  void setInk(Ink ink) {
    ink_ = ink;
    apply();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) apply();
    return false;
  }

 private:
  // Setting the colour the widget already has changes nothing and raises no further event.
  void apply() {
    QPalette palette = widget_.palette();
    palette.setColor(QPalette::WindowText, inkColour(ink_, widget_));
    widget_.setPalette(palette);
  }

  QWidget& widget_;
  Ink ink_;
};

}  // namespace

QColor inkColour(const Ink& ink, const QWidget& drawnIn) {
  const Theme::Appearance appearance = Theme::appearanceOf(drawnIn);
  return std::visit([&](auto named) { return Theme::color(named, appearance); }, ink);
}

void tintText(QWidget& widget, Ink ink) {
  for (QObject* child : widget.children()) {
    if (auto* tinted = dynamic_cast<TextTint*>(child)) return tinted->setInk(ink);
  }
  new TextTint(widget, ink);
}

}  // namespace brindlet::Kit
