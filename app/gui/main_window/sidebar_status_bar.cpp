/*
 * Lays out the strip of buttons under the sidebar and repaints it as permissions, payment accounts
 * and the paused state change. SidebarRules::statusButton() turns two counts, missing permissions
 * and troubled accounts, into one button description, and refresh() stores that in shown_ before
 * painting from it. A click on the status button reads shown_ too, so the page that opens belongs
 * to the button on display. Most signals lead straight to refresh(); changes to the macro list go
 * through followMacros(), which repaints only if the description would differ.
 */
#include "gui/main_window/sidebar_status_bar.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/application/app_model.h"
#include "core/linux_wording.h"
#include "core/main_window/sidebar_rules.h"
#include "core/qt_text.h"
#include "gui/kit/divider.h"
#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/symbol_label.h"
#include "gui/theme/colors.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

QIcon symbolIcon(std::string_view name, const QColor& tint) { return QIcon(Theme::symbol(name, tint, 16, 2.0)); }

}  // namespace

SidebarStatusBar::SidebarStatusBar(AppModel& model, std::function<void(const std::string& tab)> openSettings,
                                   std::optional<std::string> readyUpdate, QWidget* parent)
    : QWidget(parent),
      model_(model),
      editor_(model.editor()),
      permissions_(model.permissions()),
      payments_(model.payments()),
      session_(model.session()),
      status_(new QToolButton(this)),
      update_(new QToolButton(this)),
      feedback_(new QToolButton(this)),
      paused_(new SymbolLabel("pause.circle.fill", "Paused", Theme::TextStyle::caption, this)) {
  setObjectName(QStringLiteral("sidebar-status-bar"));
  setAutoFillBackground(true);
  auto* column = Kit::column(this, 0);
  auto* divider = new Kit::Divider(this);
  column->addWidget(divider);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(Kit::margins(Space::regular));
  column->addLayout(row);

  status_->setObjectName(QStringLiteral("sidebar-status-button"));
  status_->setAutoRaise(true);
  status_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // shown_ is read when the click comes, not when the connection is made, so the page follows the
  // latest refresh(). An empty openSettings makes the click do nothing.
  connect(status_, &QToolButton::clicked, this, [this, openSettings = std::move(openSettings)] {
    if (openSettings) openSettings(shown_.settingsTab);
  });
  row->addWidget(status_);
  row->addStretch(1);

  update_->setObjectName(QStringLiteral("sidebar-update"));
  update_->setAutoRaise(true);
  update_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  update_->setText(QStringLiteral("Update"));
  // refresh() may cut this button down to its symbol; the accessible name and the tooltip still
  // say what it does then.
  update_->setAccessibleName(update_->text());
  update_->setToolTip(QStringLiteral("An update is ready to install"));
  // Visibility is settled once, here, from whether a version was passed in; refresh() only changes
  // the button's colours and style.
  update_->setVisible(readyUpdate.has_value());
  connect(update_, &QToolButton::clicked, this, [this] { editor_.setShowUpdate(true); });
  row->addWidget(update_);

  feedback_->setObjectName(QStringLiteral("sidebar-feedback"));
  feedback_->setAutoRaise(true);
  feedback_->setToolTip(QStringLiteral("Send feedback"));
  feedback_->setAccessibleName(QStringLiteral("Send feedback"));
  connect(feedback_, &QToolButton::clicked, this, [this] { editor_.setShowFeedback(true); });
  row->addWidget(feedback_);

  paused_->setObjectName(QStringLiteral("sidebar-paused"));
  paused_->set("pause.circle.fill", "Paused", Theme::ThemeColor::orange);
  paused_->setToolTip(toQt(LinuxWording::pausedTip));
  row->addWidget(paused_);

  connect(&permissions_, &PermissionState::statusChanged, this, &SidebarStatusBar::refresh);
  connect(&payments_, &PaymentAccounts::statusChanged, this, &SidebarStatusBar::refresh);
  connect(&model, &AppModel::macroListChanged, this, &SidebarStatusBar::followMacros);
  connect(&session_, &SessionState::isPausedChanged, this, &SidebarStatusBar::refresh);
  Kit::PaletteFollower::follow(*this, QStringLiteral("buttonColours"), [this] { refresh(); });
}

void SidebarStatusBar::followMacros() {
  // Many edits to the list leave both counts as they were, and then there is nothing to redraw. If
  // a macro brings the missing permissions from 0 to 1, the description can differ from shown_ and
  // the bar is painted again.
  if (SidebarRules::statusButton(permissions_.missingPermissionCount(), payments_.problemCount()) != shown_) refresh();
}

void SidebarStatusBar::refresh() {
  const Theme::Appearance appearance = Theme::appearanceOf(*this);
  // Symbols are drawn in a fixed tint, so a change of appearance needs new icons, even for this
  // button, whose meaning stays the same.
  feedback_->setIcon(symbolIcon("bubble.left.and.text.bubble.right", Theme::color(Theme::Semantic::secondaryText, appearance)));
  // Stored before anything is painted: the click handler and followMacros() both compare or act on
  // what the bar shows now.
  shown_ = SidebarRules::statusButton(permissions_.missingPermissionCount(), payments_.problemCount());
  const SidebarRules::StatusButton& button = shown_;
  const QColor tint = button.warning ? Theme::color(Theme::ThemeColor::orange, appearance)
                                     : Theme::color(Theme::Semantic::secondaryText, appearance);
  status_->setText(QString::fromStdString(button.label));
  status_->setAccessibleName(status_->text());
  status_->setIcon(symbolIcon(button.symbol, tint));
  status_->setToolTip(QString::fromStdString(button.help));
  // A warning is written in orange; otherwise the button keeps the window's colours.
  QPalette palette = this->palette();
  // The palette is copied afresh from the bar on each call, so the orange of an earlier warning is
  // gone once the warning is.
  if (button.warning) palette.setColor(QPalette::ButtonText, tint);
  status_->setPalette(palette);

  const QColor green = Theme::color(Theme::ThemeColor::green, appearance);
  update_->setIcon(symbolIcon("arrow.down.circle.fill", green));
  QPalette updateInk = this->palette();
  updateInk.setColor(QPalette::ButtonText, green);
  update_->setPalette(updateInk);
  // A warning's words take the room of the Update button's: beside one it shows only its symbol.
  update_->setToolButtonStyle(button.warning ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);

  paused_->setVisible(session_.isPaused());
}

}  // namespace brindlet
