/*
 * Lists the permissions a macro still lacks, in a tinted card that hides itself when there is
 * nothing to list. Both a new macro and a change of permission status lead to refresh(), which
 * works out the rows, compares them with those last shown and rebuilds only on a difference. A
 * row's button sends its request to the permission state, whose change signal brings the answer
 * back here.
 */
#include "gui/editor/permission_banner.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/application/topics/permission_state.h"
#include "core/qt_text.h"
#include "core/settings/permission_texts.h"
#include "gui/editor/permission_row.h"
#include "gui/kit/layouts.h"
#include "gui/kit/symbol_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

PermissionBanner::PermissionBanner(PermissionState& permissions, QWidget* parent)
    : QWidget(parent),
      permissions_(permissions),
      title_(new SymbolLabel("hand.raised.fill", "", Theme::TextStyle::callout, this)),
      rows_(new QVBoxLayout()) {
  setObjectName(QStringLiteral("permission-banner"));
  setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(Kit::margins(Space::roomy));
  column->setSpacing(Space::medium);
  Kit::setTextFont(*title_->text(), Theme::TextStyle::callout, QFont::DemiBold);
  column->addWidget(title_);
  rows_->setSpacing(Space::medium);
  column->addLayout(rows_);
  connect(&permissions_, &PermissionState::statusChanged, this, [this] { refresh(); });
  // Stays hidden until refresh() finds something to say; no macro is set yet.
  setVisible(false);
}

// Refreshes even when given the same pointer, since the macro behind it may have been edited. Null
// counts as nothing missing.
void PermissionBanner::setMacro(const Macro* macro) {
  macro_ = macro;
  refresh();
}

void PermissionBanner::refresh() {
  const std::vector<Permission> missing = macro_ != nullptr ? permissions_.missingPermissions(*macro_) : std::vector<Permission>{};
  Rows rows;
  for (const Permission& permission : missing) {
    // The status is part of the comparison, so a permission that is still missing but has a new
    // status gets its row rebuilt with fitting text and button.
    rows.emplace_back(permission, PermissionTexts::inBanner(permissions_.status(), permission));
  }
  // An edit that leaves the same permissions missing, as most do, leaves the banner as it is.
  if (shown_ == rows) return;
  // `shown_` starts without a value, which is unequal even to an empty list, so the first refresh
  // always goes through.
  shown_ = rows;
  const auto title = PermissionTexts::bannerTitle(missing.size());
  setVisible(title.has_value());
  // Comes before the return below, so a hidden banner doesn't hold on to old rows. A row's click
  // calls request(), and if the status changes during that call, this runs while the clicked
  // button is still handling its click; hence the deferred clearing.
  Kit::clearLater(*rows_);
  if (!title) return;
  setAccessibleName(toQt(*title));
  title_->set("hand.raised.fill", *title, Theme::ThemeColor::orange);
  for (const auto& [permission, known] : rows) {
    const auto shown = PermissionTexts::present(known);
    const std::optional<std::string> label = PermissionTexts::button(permission, known);
    // Without a label the row gets no button. The request captures the permission by value, as
    // `permission` refers into the local `rows`.
    auto* row = new PermissionRow(permission, toQt(shown.bannerLine), label ? std::optional(toQt(*label)) : std::nullopt,
                                  [this, permission] { permissions_.request(permission); }, this);
    rows_->addWidget(row);
  }
}

void PermissionBanner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor orange = Theme::color(Theme::ThemeColor::orange, Theme::appearanceOf(*this));
  QPainterPath shape;
  constexpr double radius = Theme::Metrics::cardRadius;
  // A line of width 1 is centred on its path, so the path is moved in by half of that. On a widget
  // 200 wide it runs from 0.5 to 199.5 and the outline covers 0 to 200; without the inset its
  // outer half would be cut off at the edges.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.fillPath(shape, Theme::faded(orange, 0.08));
  painter.setPen(QPen(Theme::faded(orange, 0.35), 1));
  painter.drawPath(shape);
}

}  // namespace brindlet
