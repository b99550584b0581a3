/*
 * Lays out a branch as a label above a nested step list and paints the coloured bar itself, in the
 * left margin the layout keeps free. `refresh` passes the steps on to the list each time, but
 * recolours only when needed.
 */
#include "gui/editor/branch_row.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "gui/editor/step_list_view.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/kit/text_tint.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {
constexpr int barWidth = 3;
constexpr int indent = Space::large;
constexpr int gap = Space::roomy;
}  // namespace

BranchRow::BranchRow(EditorContext& context, const Uuid& parent, Branch branch, QWidget* parentWidget)
    : QWidget(parentWidget) {
  setObjectName(branch == Branch::main ? QStringLiteral("thenBranch") : QStringLiteral("otherwiseBranch"));
  auto* column = new QVBoxLayout(this);
  // The bar is painted from x = `indent` and is `barWidth` wide, so the content starts `gap` to
  // the right of it. `paintEvent` relies on the same constants.
  column->setContentsMargins(indent + barWidth + gap, 0, 0, 0);
  column->setSpacing(Space::close);
  label_ = Kit::label(this);
  Kit::setTextFont(*label_, Theme::headingFont);
  column->addWidget(label_);
  list_ = new StepListView(context, parent, branch, this);
  column->addWidget(list_);
}

void BranchRow::refresh(const std::vector<Step>& steps, Theme::ThemeColor tint, std::optional<QString> label) {
  // Coloured when the tint changes (and the first time), not again with every refresh.
  if (tint != tint_ || !coloured_) {
    tint_ = tint;
    // `tint_` starts as gray, so without this flag a first refresh with gray would look unchanged
    // and leave the label untinted.
    coloured_ = true;
    Kit::tintText(*label_, tint_);
    update();
  }
  label_->setVisible(label.has_value());
  if (label) label_->setText(label->toUpper());
  list_->refresh(steps);
}

void BranchRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath bar;
  // The radius is half the bar's width of 3, which makes the ends fully round.
  bar.addRoundedRect(QRectF(indent, 0, barWidth, height()), 1.5, 1.5);
  painter.fillPath(bar, Theme::faded(Theme::color(tint_, Theme::appearanceOf(*this)), 0.45));
}

}  // namespace brindlet
