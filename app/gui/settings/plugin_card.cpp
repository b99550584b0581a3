/*
 * Shows one plugin as a header that opens and closes a list of its triggers and actions. The
 * constructor builds the widgets without content; show() stores a copy of the plugin and fills
 * them, and most other methods work from that copy. Opening or closing the card and a new answer
 * about the running app both go back through show() with the stored plugin, so the header is
 * written in one place. The details are rebuilt, and the running state asked for, only when the
 * plugin passed in differs from the stored one; becoming visible also asks.
 */
#include "gui/settings/plugin_card.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/application/app_model.h"
#include "core/settings/plugin_texts.h"
#include "core/theme/theme_rules.h"
#include "gui/kit/flow_layout.h"
#include "gui/kit/icon_badge.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/kit/toggle_area.h"
#include "gui/kit/text_tint.h"
#include "gui/settings/agent_setup_row.h"
#include "gui/settings/plugin_origin_line.h"
#include "gui/settings/settings_panel.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "core/qt_text.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr Kit::LabelStyle secondaryCallout{.text = Theme::TextStyle::callout, .secondary = true};

// A reference as a small capsule of monospaced text.
class ReferencePill final : public QLabel {
 public:
  ReferencePill(const std::string& reference, QWidget* parent) : QLabel(toQt(reference), parent) {
    Kit::setTextFont(*this, Theme::TextStyle::caption, QFont::Normal, true);
    setTextFormat(Qt::PlainText);
    setContentsMargins(Kit::margins(Space::close, Space::tiny));
    setForegroundRole(QPalette::PlaceholderText);
  }

 protected:
  // The capsule goes under the text, so it is painted before QLabel draws. The painter has to end
  // first, because QLabel opens its own on the same widget and only one may be active. A radius of
  // half the height gives round ends: a pill 20 high gets corners of 10.
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::faded(Theme::color(Theme::Semantic::primaryText, Theme::appearanceOf(*this)), 0.06));
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.end();
    QLabel::paintEvent(event);
  }
};

// One trigger or action: its badge, name and summary, and its references.
QWidget* itemRow(const std::string& icon, Theme::ThemeColor tint, const std::string& name, const std::string& summary,
                 const std::vector<std::string>& references, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* line = Kit::row(row, Space::regular);
  line->addWidget(new IconBadge(icon, tint, 22, row), 0, Qt::AlignTop);
  auto* column = new QVBoxLayout();
  column->setSpacing(Space::narrow);
  auto* words = new QHBoxLayout();
  words->setSpacing(Space::close);
  auto* title = Kit::label(toQt(name), row);
  Kit::setTextFont(*title, Theme::TextStyle::body, QFont::Medium);
  words->addWidget(title);
  // A summary takes the free width beside the name. An item without one gets no label, and the
  // stretch after it keeps the name at the left.
  if (!summary.empty()) words->addWidget(Kit::label(toQt(summary), secondaryCallout, row), 1);
  words->addStretch(1);
  column->addLayout(words);
  // The references, each pill at its own width, wrapping onto further lines.
  if (!references.empty()) {
    auto* pills = new QWidget(row);
    auto* flow = new FlowLayout(pills, Space::snug);
    for (const std::string& reference : references) flow->addWidget(new ReferencePill(reference, pills));
    column->addWidget(pills);
  }
  line->addLayout(column, 1);
  return row;
}

QLabel* groupTitle(const QString& title, Theme::ThemeColor tint, QWidget* parent) {
  auto* label = Kit::label(title, parent);
  Kit::setTextFont(*label, [] {
    QFont font = Theme::font(Theme::TextStyle::smallCaption, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
  });
  Kit::tintText(*label, tint);
  return label;
}

}  // namespace

// The model is kept by reference and must outlive the card, while the tools, the artwork lookup
// and the removal callback are held as members. Until show() is called the card has no plugin, and
// showUse(), showEvent() and toggle() check for that.
PluginCard::PluginCard(AppModel& model, const AgentTools& tools, PluginArtwork artwork, std::function<void()> onRemove,
                       QWidget* parent)
    : QWidget(parent), model_(model), tools_(tools), artwork_(std::move(artwork)), onRemove_(std::move(onRemove)) {
  setObjectName(QStringLiteral("plugin-card"));
  auto* outer = Kit::column(this);
  auto* panel = new SettingsPanel(SettingsPanel::Fill::card, 0, this);
  outer->addWidget(panel);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(Kit::margins(Space::large));
  column->setSpacing(Space::roomy);

  auto* header = new QHBoxLayout();
  header->setSpacing(Space::roomy);
  auto* area = new ToggleArea([this] { toggle(); }, panel);
  area->setObjectName(QStringLiteral("plugin-header"));
  area_ = area;
  auto* naming = Kit::row(area, Space::roomy);
  // Badge and picture fill the same place in the header; showPicture() leaves exactly one of them
  // visible.
  badge_ = new IconBadge(std::string(PluginManifest::defaultIcon), Theme::ThemeColor::cyan, 36, area);
  naming->addWidget(badge_);
  picture_ = Kit::label(area);
  picture_->setObjectName(QStringLiteral("plugin-artwork"));
  picture_->setFixedSize(36, 36);
  picture_->setVisible(false);
  naming->addWidget(picture_);
  auto* lines = new QVBoxLayout();
  lines->setSpacing(Space::hairline);
  name_ = Kit::label(area);
  // Between the body and the title sizes, as card titles are.
  Kit::setTextFont(*name_, [] { return Theme::fontAt(15, QFont::DemiBold); });
  lines->addWidget(name_);
  origin_ = new PluginOriginLine(area);
  lines->addWidget(origin_);
  summary_ = Kit::label({}, secondaryCallout, area);
  summary_->setObjectName(QStringLiteral("plugin-summary"));
  lines->addWidget(summary_);
  naming->addLayout(lines, 1);
  header->addWidget(area, 1);
  chevron_ = new QToolButton(panel);
  chevron_->setObjectName(QStringLiteral("plugin-details"));
  chevron_->setAutoRaise(true);
  chevron_->setFixedSize(22, 22);
  connect(chevron_, &QToolButton::clicked, this, [this] { toggle(); });
  header->addWidget(chevron_);
  column->addLayout(header);

  details_ = new QWidget(panel);
  details_->setObjectName(QStringLiteral("plugin-contents"));
  // Constructing the layout with details_ as parent installs it there; rebuildDetails() gets it
  // back through details_->layout() and relies on its being a QVBoxLayout.
  new QVBoxLayout(details_);
  details_->layout()->setContentsMargins(0, 0, 0, 0);
  details_->setVisible(false);
  column->addWidget(details_);
}

void PluginCard::show(const PluginHost::Installed& plugin) {
  // Compared before plugin_ is overwritten. toggle() and the answer in askIfRunning() pass the
  // stored plugin, which counts as unchanged, so an answer redraws the header without leading to
  // another question.
  const bool changed = !plugin_ || !(*plugin_ == plugin);
  plugin_ = plugin;
  const PluginManifest& manifest = plugin.manifest;
  setAccessibleName(toQt(manifest.name));
  showPicture(manifest);
  name_->setText(toQt(manifest.name));
  origin_->display(plugin, running_);
  // Has to follow the name and origin texts, because showUse() reads both back for the header's
  // spoken name.
  showUse();
  area_->setOpen(open_);
  chevron_->setArrowType(open_ ? Qt::DownArrow : Qt::RightArrow);
  chevron_->setToolTip(open_ ? QStringLiteral("Hide its triggers and actions") : QStringLiteral("Show its triggers and actions"));
  chevron_->setAccessibleName(open_ ? QStringLiteral("Hide details") : QStringLiteral("Show details"));
  showAgentRow(PluginTexts::agentOf(plugin));
  if (changed) {
    rebuildDetails();
    askIfRunning();
  }
}

// Does nothing before the first show(). Besides the summary it renews the header's accessible
// name, which joins name, origin line and summary with commas and leaves out an empty summary.
void PluginCard::showUse() {
  if (!plugin_) return;
  const PluginManifest& manifest = plugin_->manifest;
  summary_->setText(toQt(PluginTexts::summary(manifest, model_.plugins().macrosUsing(manifest.id).size())));
  QStringList spoken{name_->text(), origin_->words()};
  if (!summary_->text().isEmpty()) spoken << summary_->text();
  area_->setAccessibleName(spoken.join(QStringLiteral(", ")));
}

// Apps start and quit unannounced: each time the page shows the card, it asks again.
void PluginCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The card can become visible before it has a plugin, and askIfRunning() reads plugin_ without
  // checking.
  if (plugin_) askIfRunning();
}

// A reload may put a plugin of another origin in the place of a built-in one with the same id,
// or the other way round.
void PluginCard::showAgentRow(std::optional<AgentInstaller::Agent> agent) {
  // Acts only when the presence of an agent and the presence of a row disagree. Repeated calls
  // from show() therefore keep the existing row instead of making it again.
  if (agent.has_value() == (agentRow_ != nullptr)) return;
  if (!agent) {
    // deleteLater() takes effect only back in the event loop, so the row is hidden at once.
    // Clearing the pointer lets a later call make a new row.
    agentRow_->hide();
    agentRow_->deleteLater();
    agentRow_ = nullptr;
    return;
  }
  agentRow_ = new AgentSetupRow(*agent, model_, tools_, details_->parentWidget());
  // The panel's layout holds the header at 0 and the details after it. Inserting at 1 puts the row
  // between them and outside details_, so it stays visible while the card is closed.
  static_cast<QVBoxLayout*>(details_->parentWidget()->layout())->insertWidget(1, agentRow_);
}

void PluginCard::showPicture(const PluginManifest& manifest) {
  QImage artwork;
  // The lookup function may be empty, and calling an empty std::function throws. Otherwise the
  // apps are tried in the manifest's order up to the first image that isn't null.
  if (artwork_) {
    for (const std::string& app : manifest.apps()) {
      artwork = artwork_(app);
      if (!artwork.isNull()) break;
    }
  }
  if (!artwork.isNull()) {
    // Scaled to device pixels and then marked with the ratio, so the picture stays sharp and keeps
    // its logical size. At ratio 2 an image of 100 by 50 becomes 72 by 36 pixels and is shown as
    // 36 by 18.
    const qreal scale = devicePixelRatioF();
    QPixmap picture = QPixmap::fromImage(
        artwork.scaled(QSize(36, 36) * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture.setDevicePixelRatio(scale);
    picture_->setPixmap(picture);
  } else {
    badge_->setSymbol(manifest.icon, Theme::ThemeColor::cyan);
  }
  picture_->setVisible(!artwork.isNull());
  badge_->setVisible(artwork.isNull());
}

// Needs plugin_ to be set. Built-in plugins are never asked about, as their origin line shows no
// running state.
void PluginCard::askIfRunning() {
  if (plugin_->source == PluginTexts::Source::builtIn) return;
  // The answer may arrive after the page has deleted this card; the guarded pointer is then null
  // and the answer is dropped. An answer equal to the known state changes nothing, and any other
  // one redraws the header.
  QPointer<PluginCard> self(this);
  model_.plugins().askIfRunning(plugin_->manifest, [self](std::optional<bool> running) {
    if (!self || self->running_ == running) return;
    self->running_ = running;
    self->show(*self->plugin_);
  });
}

void PluginCard::toggle() {
  open_ = !open_;
  details_->setVisible(open_);
  // Brings the chevron, its tooltip and the header's open state in line with open_; the plugin is
  // unchanged, so the details aren't rebuilt.
  if (plugin_) show(*plugin_);
}

// Needs plugin_ to be set. It runs for a closed card too, so opening only has to make details_
// visible. Groups without entries get no title, and the old widgets go through clearLater() before
// new ones are added.
void PluginCard::rebuildDetails() {
  QLayout* layout = details_->layout();
  Kit::clearLater(*layout);
  const PluginManifest& manifest = plugin_->manifest;
  auto* column = static_cast<QVBoxLayout*>(layout);
  column->setSpacing(Space::roomy);
  if (!manifest.events.empty()) {
    auto* group = new QWidget(details_);
    auto* rows = Kit::column(group, Space::close);
    rows->addWidget(groupTitle(QStringLiteral("TRIGGERS"), Theme::trigger, group));
    for (const auto& event : manifest.events) {
      // A trigger without an icon of its own takes the plugin's; the actions below do the same.
      rows->addWidget(itemRow(event.icon.value_or(manifest.icon), Theme::trigger, event.name, event.summary,
                              PluginTexts::eventReferences(event), group));
    }
    column->addWidget(group);
  }
  if (!manifest.actions.empty()) {
    auto* group = new QWidget(details_);
    auto* rows = Kit::column(group, Space::close);
    rows->addWidget(groupTitle(QStringLiteral("ACTIONS"), Theme::ThemeColor::cyan, group));
    for (const auto& action : manifest.actions) {
      rows->addWidget(itemRow(action.icon.value_or(manifest.icon), Theme::ThemeColor::cyan, action.name,
                              action.summary, PluginTexts::actionReferences(action), group));
    }
    column->addWidget(group);
  }
  if (PluginTexts::removable(plugin_->source)) {
    auto* row = new QWidget(details_);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, Space::tiny, 0, 0);
    line->addWidget(Kit::label(toQt(PluginTexts::removalNote(plugin_->source)), secondaryCallout, row), 1);
    auto* remove = new QPushButton(QStringLiteral("Remove"), row);
    remove->setObjectName(QStringLiteral("remove-plugin"));
    // The card only passes the click on. It stays as it is until its owner acts on the callback.
    connect(remove, &QPushButton::clicked, this, [this] { onRemove_(); });
    line->addWidget(remove);
    column->addWidget(row);
  }
}

}  // namespace brindlet
