#include "gui/kit/symbol_tint.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QTabWidget>

#include "gui/theme/symbols.h"

namespace brindlet {

namespace {

class SymbolTint final : public QObject {
 public:
  // `tab` is the index of the tab whose icon it draws, when the widget is a tab widget.
  SymbolTint(QWidget& widget, int tab, std::string name, int size, Theme::WidgetColour colour)
      : QObject(&widget), widget_(widget), tab_(tab), name_(std::move(name)), size_(size), colour_(std::move(colour)) {
    widget.installEventFilter(this);
    draw();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) draw();
    return false;
  }

  int tab() const { return tab_; }

 private:
  void draw() {
    const QPixmap picture = Theme::symbol(name_, colour_(widget_), size_, widget_.devicePixelRatioF());
    if (auto* tabs = qobject_cast<QTabWidget*>(&widget_)) {
      tabs->setTabIcon(tab_, QIcon(picture));
    } else if (auto* label = qobject_cast<QLabel*>(&widget_)) {
      label->setPixmap(picture);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget_)) {
      button->setIcon(QIcon(picture));
    }
  }

  QWidget& widget_;
  int tab_;
  std::string name_;
  int size_;
  Theme::WidgetColour colour_;
};

// A widget (or a tab) shows one symbol: a new one replaces what was there.
void tint(QWidget& widget, int tab, std::string name, int size, Theme::WidgetColour colour) {
  for (QObject* child : widget.children()) {
    auto* shown = dynamic_cast<SymbolTint*>(child);
    if (shown != nullptr && shown->tab() == tab) delete shown;
  }
  new SymbolTint(widget, tab, std::move(name), size, std::move(colour));
}

}  // namespace

void showSymbol(QWidget& widget, std::string name, int size, Theme::WidgetColour colour) {
  tint(widget, -1, std::move(name), size, std::move(colour));
}

void showTabSymbol(QTabWidget& tabs, int index, std::string name, int size, Theme::WidgetColour colour) {
  tint(tabs, index, std::move(name), size, std::move(colour));
}

}  // namespace brindlet
