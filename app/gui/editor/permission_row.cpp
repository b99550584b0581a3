/*
 * Lays out a permission's icon, words and optional button in a grid, and moves the button between
 * two cells as the width changes. Each resize compares the row's width with what everything needs
 * side by side, and the button changes cell only when the answer differs from last time. That need
 * is worked out from the texts and not from the present layout, so moving the button can't tip the
 * decision back.
 */
#include "gui/editor/permission_row.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "core/qt_text.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/symbol_tint.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// Serves both as the icon's fixed width and in besideWidth(), which must agree.
constexpr int iconWidth = 18;

// The text's width without wrapping, in the label's present font, whatever space the label has
// now.
int oneLine(const QLabel& label) { return label.fontMetrics().horizontalAdvance(label.text()); }

}  // namespace

PermissionRow::PermissionRow(const Permission& permission, const QString& state, const std::optional<QString>& button,
                             std::function<void()> ask, QWidget* parent)
    : QWidget(parent), grid_(new QGridLayout(this)) {
  setObjectName(QStringLiteral("banner-") + toQt(permission.id()));
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(Space::medium);
  grid_->setColumnStretch(1, 1);
  icon_ = Kit::label(this);
  icon_->setFixedWidth(iconWidth);
  showSymbol(*icon_, permission.icon(), 16, Theme::Semantic::secondaryText);
  grid_->addWidget(icon_, 0, 0, Qt::AlignTop);
  auto* words = new QVBoxLayout();
  words->setSpacing(Space::hairline);
  // Both wrap when the button beside them leaves them too little room on one line.
  name_ = Kit::label(toQt(permission.title()), {.text = Theme::TextStyle::body, .weight = QFont::Medium, .wraps = true}, this);
  words->addWidget(name_);
  state_ = Kit::label(state, {.text = Theme::TextStyle::caption, .wraps = true}, this);
  state_->setForegroundRole(QPalette::PlaceholderText);
  words->addWidget(state_);
  grid_->addLayout(words, 0, 1);
  if (button) {
    button_ = new QPushButton(*button, this);
    // Adds the permission's title, so that rows whose buttons carry the same text can be told
    // apart by a screen reader.
    button_->setAccessibleName(*button + QStringLiteral(" ") + toQt(permission.title()));
    connect(button_, &QPushButton::clicked, this, std::move(ask));
    // The same cell as in placeButton(), matching `buttonBeside_`, which starts as true.
    grid_->addWidget(button_, 0, 2, Qt::AlignTop);
  }
}

// Counts two gaps, icon to words and words to button. With gaps of 8, words of 120 and a button of
// 70 it gives 18 + 16 + 120 + 70 = 224: at 224 the button stays beside, at 223 it goes under.
// Reads `button_` without a check, so it may be called only when there is one.
int PermissionRow::besideWidth() const {
  const int words = std::max(oneLine(*name_), oneLine(*state_));
  return iconWidth + 2 * grid_->horizontalSpacing() + words + button_->sizeHint().width();
}

// Beside the words while they keep their one line each, else under them, where they start.
void PermissionRow::placeButton() {
  if (button_ == nullptr) return;
  const bool beside = width() >= besideWidth();
  if (beside == buttonBeside_) return;
  buttonBeside_ = beside;
  // Takes the button out of the grid but doesn't delete it or change its parent, so it can go
  // straight into the other cell.
  grid_->removeWidget(button_);
  if (beside) {
    grid_->addWidget(button_, 0, 2, Qt::AlignTop);
  } else {
    grid_->addWidget(button_, 1, 1, Qt::AlignLeft);
  }
}

void PermissionRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeButton();
}

}  // namespace brindlet
