/*
 * Offers options of which one is chosen, as a row of joined buttons or a column of radio buttons.
 * The constructor picks the layout, and `add` puts each button into it and into an exclusive group
 * under the caller's id. The group's signal leads to `onChosen`, except for changes made with
 * `setChosen`, which stay silent.
 */
#include "gui/kit/segmented_choice.h"

#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/kit/filled_button.h"

namespace brindlet {

namespace {

// An option group to assistive technology, named after what its options choose. Asked with each
// class name up the object's hierarchy.
QAccessibleInterface* choiceAccessible(const QString&, QObject* object) {
  if (auto* choice = qobject_cast<SegmentedChoice*>(object)) return new QAccessibleWidget(choice, QAccessible::Grouping);
  return nullptr;
}

}  // namespace

SegmentedChoice::SegmentedChoice(Look look, const QString& label, QWidget* parent)
    : QWidget(parent), look_(look), group_(new QButtonGroup(this)) {
  static const bool installed = (QAccessible::installFactory(choiceAccessible), true);
  (void)installed;
  setAccessibleName(label);
  group_->setExclusive(true);
  if (look_ == Look::segments) {
    buttons_ = new QHBoxLayout(this);
    buttons_->setSpacing(0);
  } else {
    buttons_ = new QVBoxLayout(this);
  }
  buttons_->setContentsMargins(0, 0, 0, 0);
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    // Going from option 1 to option 2 toggles both buttons; only the one that becomes checked is
    // reported.
    if (checked && !quiet_ && onChosen) onChosen(id);
  });
}

QAbstractButton* SegmentedChoice::add(int id, const QString& text, const QString& objectName) {
  QAbstractButton* button = nullptr;
  if (look_ == Look::segments) {
    auto* segment = new QPushButton(text, this);
    segment->setAutoDefault(false);
    // One of exclusive options: a radio button to assistive technology, not a check box.
    segment->setAutoExclusive(true);
    Kit::fillWithBrandWhileChecked(*segment);
    button = segment;
  } else {
    button = new QRadioButton(text, this);
  }
  button->setCheckable(true);
  button->setObjectName(objectName);
  button->setAccessibleDescription(accessibleName());
  // QButtonGroup takes an id of -1 as a request to assign one itself, so callers need ids from 0
  // up.
  group_->addButton(button, id);
  buttons_->addWidget(button);
  return button;
}

void SegmentedChoice::setChosen(int id) {
  QAbstractButton* button = group_->button(id);
  // An id that was never added, or the option already chosen, changes nothing.
  if (button == nullptr || button->isChecked()) return;
  // `setChecked` emits the group's signal before it returns, so the flag has to be up only around
  // this call.
  quiet_ = true;
  button->setChecked(true);
  quiet_ = false;
}

// Gives -1 while no option is checked.
int SegmentedChoice::chosen() const { return group_->checkedId(); }

}  // namespace brindlet
