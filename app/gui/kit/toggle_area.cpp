/*
 * Turns a click or a key press into a call of the owner's callback and shows the state the owner
 * sets in reply. Input leaves the open state alone: only setOpen stores it, and then announces the
 * change. The accessible object reads that same state and sends its own flip through the same
 * callback, so mouse, keyboard and assistive technology share one path.
 */
#include "gui/kit/toggle_area.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "core/kit/card_text.h"
#include "core/qt_text.h"
#include "gui/kit/disclosure_accessible.h"

namespace brindlet {

namespace {

class ToggleAreaAccessible final : public DisclosureAccessible {
 public:
  explicit ToggleAreaAccessible(ToggleArea* area) : DisclosureAccessible(area) {}
  ToggleArea* area() const { return static_cast<ToggleArea*>(widget()); }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value || kind == QAccessible::Description) {
      return toQt(CardText::openState(area()->isOpen()));
    }
    return QAccessibleWidget::text(kind);
  }

 protected:
  bool isOpen() const override { return area()->isOpen(); }
  void flip() override { area()->ask(); }
};

// Asked with each class name up the object's hierarchy.
QAccessibleInterface* toggleAreaAccessible(const QString&, QObject* object) {
  if (auto* area = qobject_cast<ToggleArea*>(object)) return new ToggleAreaAccessible(area);
  return nullptr;
}

}  // namespace

ToggleArea::ToggleArea(std::function<void()> toggle, QWidget* parent) : QWidget(parent), toggle_(std::move(toggle)) {
  // A function-local static is initialised once, so the factory is installed with the first area
  // made and not again with later ones.
  static const bool installed = (QAccessible::installFactory(toggleAreaAccessible), true);
  (void)installed;
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

void ToggleArea::setOpen(bool open) {
  if (open == open_) return;
  open_ = open;
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent value(this, toQt(CardText::openState(open_)));
    QAccessible::updateAccessibility(&value);
  }
  announceOpening(this);
}

void ToggleArea::mouseReleaseEvent(QMouseEvent* event) {
  // Qt keeps sending mouse events to the widget that was pressed, so a press dragged off the area
  // still ends here; the rect() test makes such a release do nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) toggle_();
}

void ToggleArea::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    toggle_();
    return event->accept();
  }
  // The base class ignores other keys, which lets them go on to the parent widget.
  QWidget::keyPressEvent(event);
}

void ToggleArea::paintEvent(QPaintEvent*) {
  if (!hasFocus()) return;
  QStylePainter painter(this);
  QStyleOptionFocusRect frame;
  frame.initFrom(this);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

}  // namespace brindlet
