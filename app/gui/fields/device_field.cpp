/*
 * Edits a device name through a menu of known names and a text field for any other. The binding
 * holds the only stored name: a pick or a keystroke writes it, then refresh() derives the menu's
 * title from it. Opening the menu starts a lookup, whose answer replaces present_ and refills the
 * menu in place.
 */
#include "gui/fields/device_field.h"

#include <QHBoxLayout>
#include <QPointer>

#include "core/fields/known_value_menus.h"
#include "gui/kit/layouts.h"
#include "gui/kit/menu_text.h"
#include "gui/fields/value_menu.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int typingWidth = 220;

}  // namespace

DeviceField::DeviceField(Binding<QString> name, DeviceKind kind, std::string placeholder, Lookup names,
                         QWidget* parent)
    : QWidget(parent), name_(std::move(name)), kind_(kind), placeholder_(std::move(placeholder)),
      names_(std::move(names)) {
  auto* row = Kit::row(this, Space::medium);
  // The first callback builds the items from the current state each time it runs. The second takes
  // the pick, where no value means typing a name; it uses typing_, which is created further down,
  // so it can't run before then.
  menu_ = new ValueMenu(
      [this] { return KnownValueMenus::deviceItems(kind_, placeholder_, name_.get().toStdString(), present_); },
      [this](const std::optional<std::string>& value) {
        if (value) {
          name_.set(QString::fromStdString(*value));
          typing_->hide();
        } else {
          typing_->setText(name_.get());
          typing_->show();
          typing_->setFocus();
        }
        refresh();
      },
      this);
  connect(menu_->menu(), &QMenu::aboutToShow, this, &DeviceField::askForNames);
  // The local variable hides the function of the same name, hence the qualified call.
  QString noun = QString::fromUtf8(brindlet::noun(kind_));
  if (!noun.isEmpty()) noun[0] = noun[0].toUpper();
  menu_->setAccessibleName(noun);
  row->addWidget(menu_, 0, Qt::AlignVCenter);
  typing_ = new QLineEdit(this);
  typing_->setPlaceholderText(QStringLiteral("Name, or part of one"));
  typing_->setAccessibleName(noun.isEmpty() ? typing_->placeholderText()
                                            : noun + QStringLiteral(" name, or part of one"));
  typing_->setMaximumWidth(typingWidth);
  typing_->hide();
  connect(typing_, &QLineEdit::textEdited, this, [this](const QString& typed) {
    name_.set(typed);
    refresh();
  });
  connect(typing_, &QLineEdit::returnPressed, this, [this] {
    typing_->hide();
    refresh();
  });
  row->addWidget(typing_);
  row->addStretch();
  refresh();
}

void DeviceField::askForNames() {
  if (!names_) return;
  names_(kind_, [self = QPointer<DeviceField>(this)](std::vector<std::string> names) {
    // The field may be gone by the time the answer comes. Unchanged names leave the open menu
    // alone.
    if (!self || names == self->present_) return;
    self->present_ = std::move(names);
    self->menu_->fill();
  });
}

void DeviceField::refresh() {
  const QString name = name_.get();
  menu_->setText(Kit::menuText(KnownValueMenus::deviceTitle(kind_, placeholder_, name.toStdString())));
  // While the user types, the field keeps its own text and cursor. Otherwise it takes up a name
  // stored from elsewhere, even while hidden.
  if (typing_->text() != name && !typing_->hasFocus()) typing_->setText(name);
}

}  // namespace brindlet
