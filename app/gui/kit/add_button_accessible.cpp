/*
 * Supplies the accessibility interfaces for add buttons and their popups through a factory
 * registered with Qt. The two interfaces point at each other: the button reports its visible popup
 * as its child, and the popup reports its parent widget, the button, as its parent. Both ask Qt
 * for the other's interface when needed and keep no pointer to it.
 */
#include "gui/kit/add_button_accessible.h"

#include <QAccessibleWidget>

#include "gui/kit/item_picker.h"

namespace brindlet {

namespace {

class AddButtonAccessible final : public QAccessibleWidget {
 public:
  explicit AddButtonAccessible(AddButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  int childCount() const override { return popup() != nullptr ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && popup() != nullptr ? QAccessible::queryAccessibleInterface(popup()) : nullptr;
  }
  // Must agree with child: the visible popup is index 0, and -1 means the interface is no child of
  // this button.
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && popup() != nullptr && child->object() == popup() ? 0 : -1;
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.hasPopup = true;
    return state;
  }
  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& name) override {
    // Pressing goes through click, so assistive technology sets off the same signals as the mouse.
    if (name == pressAction()) return static_cast<AddButton*>(widget())->click();
    QAccessibleWidget::doAction(name);
  }

 private:
  // A popup that exists but is hidden counts as none, so the child count falls back to 0 once it
  // closes.
  QWidget* popup() const {
    QWidget* shown = static_cast<AddButton*>(widget())->popup();
    return shown != nullptr && shown->isVisible() ? shown : nullptr;
  }
};

class PickerPopupAccessible final : public QAccessibleWidget {
 public:
  explicit PickerPopupAccessible(QWidget* popup) : QAccessibleWidget(popup, QAccessible::Pane) {}

  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(widget()->parentWidget()); }
};

// Asked with each class name up the object's hierarchy.
QAccessibleInterface* addButtonAccessible(const QString&, QObject* object) {
  if (auto* button = qobject_cast<AddButton*>(object)) return new AddButtonAccessible(button);
  auto* widget = qobject_cast<QWidget*>(object);
  // A popup is recognised by its window type together with an add button as its parent widget;
  // other popups are left to Qt.
  if (widget != nullptr && widget->windowType() == Qt::Popup && qobject_cast<AddButton*>(widget->parentWidget()) != nullptr) {
    return new PickerPopupAccessible(widget);
  }
  return nullptr;
}

}  // namespace

void describeAddButtons() {
  // A static local is initialised once, so the factory is installed a single time however many
  // buttons call this.
  static const bool installed = (QAccessible::installFactory(addButtonAccessible), true);
  (void)installed;
}

}  // namespace brindlet
