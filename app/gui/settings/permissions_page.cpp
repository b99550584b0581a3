/*
 * Builds the page as a column of permission cards under group headings, from what PermissionState
 * publishes. The cards are snapshots: a change of status makes refresh() throw them all away and
 * build new ones, and a change of needs does so only when the needing macros' names differ from
 * those last shown. A card's button sends its request to PermissionState, and the page waits for
 * the resulting signal instead of changing the card itself. Show and hide events run through
 * setOnScreen(), which tells PermissionState when the page comes on screen and when it leaves.
 */
#include "gui/settings/permissions_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/application/topics/permission_state.h"
#include "core/settings/permission_texts.h"
#include "gui/kit/flow_layout.h"
#include "gui/kit/icon_badge.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/settings/page_parts.h"
#include "gui/kit/symbol_label.h"
#include "gui/settings/settings_panel.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "core/qt_text.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// What a permission's card says under its title.
constexpr Kit::LabelStyle cardLine{.text = Theme::TextStyle::callout, .secondary = true, .wraps = true};

QWidget* groupHeading(const std::string& text, QWidget* parent) {
  auto* label = Kit::label(toQt(text), parent);
  Kit::setTextFont(*label, [] {
    QFont font = Theme::font(Theme::TextStyle::caption, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return font;
  });
  label->setForegroundRole(QPalette::PlaceholderText);
  label->setContentsMargins(0, Space::close, 0, 0);
  return label;
}

// Status and needing macros are read once, here, and nothing in the card updates them later, so
// any change needs a new card. The one status value picks the badge's tint, the state words, the
// hint for a denied permission and the button, which keeps these in agreement.
QWidget* card(PermissionState& permissions, const Permission& permission, QWidget* parent) {
  const Permission::Status status = PermissionTexts::onPage(permissions.status(), permission);
  const auto shown = PermissionTexts::present(status);
  const std::vector<Macro> needers = permissions.macrosNeeding(permission);
  auto* panel = new SettingsPanel(SettingsPanel::Fill::card, 0, parent);
  panel->setObjectName(QStringLiteral("permission-") + toQt(permission.id()));
  panel->setAccessibleName(toQt(permission.title()));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(Kit::margins(Space::loose));
  row->setSpacing(Space::roomy);
  row->addWidget(new IconBadge(permission.icon(), PermissionTexts::badgeTint(status, !needers.empty()), 34, panel), 0,
                 Qt::AlignTop);
  auto* column = new QVBoxLayout();
  column->setSpacing(Space::small);
  // The status keeps its words on one line: beside the title when there is room, under it otherwise.
  auto* titleLine = new QWidget(panel);
  auto* flow = new FlowLayout(titleLine, Space::medium);
  auto* title = Kit::label(toQt(permission.title()), titleLine);
  Kit::setTextFont(*title, Theme::TextStyle::body, QFont::DemiBold);
  flow->addWidget(title);
  auto* state = new SymbolLabel(shown.symbol, shown.label, Theme::TextStyle::callout, titleLine);
  state->setObjectName(QStringLiteral("permission-state"));
  state->text()->setWordWrap(false);
  // The constructor is given no tint, so the same symbol and words are set again together with the
  // status's colour.
  state->set(shown.symbol, shown.label, shown.tint);
  flow->addWidget(state);
  column->addWidget(titleLine);
  column->addWidget(Kit::label(toQt(permission.reason()), cardLine, panel));
  if (const auto needed = PermissionTexts::neededBy(needers)) {
    QLabel* names = Kit::label(toQt(*needed), cardLine, panel);
    names->setObjectName(QStringLiteral("needed-by"));
    column->addWidget(names);
  }
  // Only a denied permission gets the line on where to allow it.
  if (status.kase() == Permission::Status::Case::denied) {
    column->addWidget(Kit::label(toQt(PermissionTexts::whereToAllow(permission)),
                                 {.text = Theme::TextStyle::caption, .secondary = true, .wraps = true}, panel));
  }
  if (const auto advice = permissions.advice(permission)) {
    QLabel* line = Kit::label(toQt(*advice), cardLine, panel);
    line->setObjectName(QStringLiteral("permission-advice"));
    column->addWidget(line);
  }
  row->addLayout(column, 1);
  // Without a label for this permission and status there is no button, and the text column takes
  // the whole remaining width.
  if (const auto label = PermissionTexts::button(permission, status)) {
    auto* ask = new QPushButton(toQt(*label), panel);
    // The spoken name adds the permission's title, since the button's words alone don't tell which
    // card it belongs to.
    ask->setAccessibleName(toQt(*label + " " + permission.title()));
    ask->setDefault(!needers.empty());
    // The permission is captured by copy because the parameter is only a reference.
    // PermissionState is captured by reference and must outlive the panel, which as context object
    // ends the connection when it is deleted.
    QObject::connect(ask, &QPushButton::clicked, panel, [&permissions, permission] { permissions.request(permission); });
    row->addWidget(ask, 0, Qt::AlignTop);
  }
  return panel;
}

}  // namespace

PermissionsPage::PermissionsPage(PermissionState& permissions, QWidget* parent)
    : QScrollArea(parent), permissions_(permissions), cards_(new QVBoxLayout()) {
  setObjectName(QStringLiteral("permissions-page"));
  setAccessibleName(QStringLiteral("Permissions"));
  QVBoxLayout* column = PageParts::column(*this, Space::loose);
  QWidget* holder = column->parentWidget();
  column->addWidget(
      Kit::label(toQt(PermissionTexts::introduction()), {.text = Theme::TextStyle::body, .secondary = true, .wraps = true}, holder));
  cards_->setSpacing(Space::loose);
  // Must come before refresh(): cards_ is created without a parent, and refresh() finds the widget
  // for the new cards through cards_->parentWidget().
  column->addLayout(cards_);
  column->addStretch(1);
  connect(&permissions_, &PermissionState::statusChanged, this, [this] { refresh(); });
  connect(&permissions_, &PermissionState::neededChanged, this, [this] {
    // Rebuilds only when a name on some card would change. A macro edit that leaves each
    // permission's list of names equal keeps the present cards.
    if (neededBy() != neededBy_) refresh();
  });
  refresh();
}

// Once this body has run, a hide event can no longer reach this class's hideEvent(), so a page
// destroyed while on screen reports its leaving here. For a hidden page the call does nothing.
PermissionsPage::~PermissionsPage() { setOnScreen(false); }

void PermissionsPage::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  setOnScreen(true);
}

void PermissionsPage::hideEvent(QHideEvent* event) {
  QScrollArea::hideEvent(event);
  setOnScreen(false);
}

void PermissionsPage::setOnScreen(bool onScreen) {
  if (onScreen == onScreen_) return;
  onScreen_ = onScreen;
  permissions_.showing(onScreen);
}

// Gives one entry per permission, in the order of allPermissions() and empty where no macro needs
// it. The position thus tells the permission: {{"A"}, {}} and {{}, {"A"}} compare as different.
std::vector<std::vector<std::string>> PermissionsPage::neededBy() const {
  std::vector<std::vector<std::string>> names;
  for (const Permission& permission : permissions_.allPermissions()) {
    std::vector<std::string>& needers = names.emplace_back();
    for (const Macro& macro : permissions_.macrosNeeding(permission)) needers.push_back(macro.name);
  }
  return names;
}

// The cards are few and hold no typing: they are made again from the published state.
void PermissionsPage::refresh() {
  // Stored on each rebuild, so that the neededChanged handler compares with what the cards now
  // show.
  neededBy_ = neededBy();
  Kit::clearLater(*cards_);
  QWidget* holder = cards_->parentWidget();
  const auto shown = PermissionTexts::groups(
      permissions_.allPermissions(),
      [this](const Permission& permission) { return !permissions_.macrosNeeding(permission).empty(); });
  for (const PermissionTexts::Group& group : shown) {
    cards_->addWidget(groupHeading(group.heading, holder));
    for (const Permission& permission : group.permissions) cards_->addWidget(card(permissions_, permission, holder));
  }
}

}  // namespace brindlet
