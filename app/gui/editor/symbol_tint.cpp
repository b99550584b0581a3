/*
 * Keeps a pixmap on a label, or an icon on a button, in step with the widget's palette: an event
 * filter set on the widget draws once when made and again on each palette or style change.
 */
#include "gui/editor/symbol_tint.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>

#include "gui/theme/symbols.h"

namespace brindlet {

namespace {

class SymbolTint final : public QObject {
 public:
  // Being the widget's child, the filter is deleted along with it, which is why a plain reference
  // to the widget is enough.
  SymbolTint(QWidget& widget, std::string name, int size, Theme::WidgetColour colour)
      : QObject(&widget), widget_(widget), name_(std::move(name)), size_(size), colour_(std::move(colour)) {
    widget.installEventFilter(this);
    draw();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) draw();
    // False lets the widget handle the change too; the filter only watches.
    return false;
  }

 private:
  void draw() {
    const QPixmap picture = Theme::symbol(name_, colour_(widget_), size_, widget_.devicePixelRatioF());
    if (auto* label = qobject_cast<QLabel*>(&widget_)) {
      label->setPixmap(picture);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget_)) {
      button->setIcon(QIcon(picture));
    }
  }

  QWidget& widget_;
  std::string name_;
  int size_;
  Theme::WidgetColour colour_;
};

}  // namespace

void showSymbol(QWidget& widget, std::string name, int size, Theme::WidgetColour colour) {
  for (QObject* child : widget.children()) {
    if (dynamic_cast<SymbolTint*>(child) != nullptr) delete child;
  }
  new SymbolTint(widget, std::move(name), size, std::move(colour));
}

}  // namespace brindlet
