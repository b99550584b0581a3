/*
 * Shows on one line whether a plugin's app runs and where the plugin comes from, and gives the
 * same text as words. display() sets the texts, hides the parts that don't apply and fills or
 * empties the dot. The colours are a separate step in tint(), which depends on the last running
 * state and the line's palette and so runs again when either changes.
 */
#include "gui/settings/plugin_origin_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "core/qt_text.h"
#include "core/settings/plugin_texts.h"
#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// A filled dot while the app runs, a hollow one while it doesn't, in the state's colour.
class StatusDot final : public QWidget {
 public:
  explicit StatusDot(QWidget* parent) : QWidget(parent) { setFixedSize(8, 8); }
  void setFilled(bool filled) {
    if (filled == filled_) return;
    filled_ = filled;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ink comes from the dot's own palette, where tint() puts the colour; the dot knows only
    // whether it is filled.
    const QColor ink = palette().color(QPalette::WindowText);
    // The inset leaves room for the outline. In the 8 by 8 widget the circle measures 6.5, and
    // half of the 1.2 pen reaches 0.6 outwards, which is less than the 0.75 margin, so the ring
    // isn't clipped.
    const QRectF place = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(filled_ ? Qt::NoPen : QPen(ink, 1.2));
    painter.setBrush(filled_ ? QBrush(ink) : QBrush(Qt::NoBrush));
    painter.drawEllipse(place);
  }

 private:
  bool filled_ = false;
};

// The line's words: the state, the dot between and the origin.
constexpr Kit::LabelStyle partStyle{.text = Theme::TextStyle::callout};

}  // namespace

PluginOriginLine::PluginOriginLine(QWidget* parent)
    : QWidget(parent),
      dot_(new StatusDot(this)),
      state_(Kit::label({}, partStyle, this)),
      between_(Kit::label({}, partStyle, this)),
      origin_(Kit::label({}, partStyle, this)) {
  setObjectName(QStringLiteral("plugin-origin"));
  state_->setObjectName(QStringLiteral("plugin-running-state"));
  dot_->setObjectName(QStringLiteral("plugin-running-dot"));
  between_->setText(QStringLiteral("\u00b7"));
  auto* line = Kit::row(this, Space::close);
  line->addWidget(dot_);
  line->addWidget(state_);
  line->addWidget(between_);
  line->addWidget(origin_);
  line->addStretch(1);
  // tint() writes colours into the parts' own palettes, and a role set that way no longer follows
  // the parent's palette. It has to run again when the palette changes.
  Kit::PaletteFollower::follow(*this, QStringLiteral("lineColours"), [this] { tint(); });
}

// A built-in plugin shows its origin alone. For others the state words always appear, but the dot
// needs an answer: true fills it, false leaves it hollow, and none hides it.
void PluginOriginLine::display(const PluginHost::Installed& plugin, std::optional<bool> running) {
  const bool builtIn = plugin.source == PluginTexts::Source::builtIn;
  origin_->setText(toQt(PluginTexts::origin(plugin.source)));
  state_->setText(builtIn ? QString() : toQt(PluginTexts::runningState(plugin.manifest, running)));
  state_->setVisible(!builtIn);
  between_->setVisible(!builtIn);
  dot_->setVisible(!builtIn && running.has_value());
  static_cast<StatusDot*>(dot_)->setFilled(running.value_or(false));
  // Of what display() receives, the colours depend only on the running state, so an equal one
  // skips the palette work.
  if (running_ != running) {
    running_ = running;
    tint();
  }
}

QString PluginOriginLine::words() const {
  // Asks whether the state would show within this line, not whether it is on screen now.
  // isVisible() would be false while the page is hidden, and the state would be missing from the
  // words the card reads then.
  return state_->isVisibleTo(this) ? state_->text() + QStringLiteral(" \u00b7 ") + origin_->text() : origin_->text();
}

// The line's secondary colour; the running state and its dot in green.
void PluginOriginLine::tint() {
  const QColor secondary = palette().color(QPalette::PlaceholderText);
  const QColor running = Theme::color(Theme::ThemeColor::green, Theme::appearanceOf(*this));
  for (QWidget* part : {static_cast<QWidget*>(between_), static_cast<QWidget*>(origin_)}) {
    // Starts from the part's present palette, so only the text colour changes.
    QPalette colours = part->palette();
    colours.setColor(QPalette::WindowText, secondary);
    part->setPalette(colours);
  }
  for (QWidget* part : {dot_, static_cast<QWidget*>(state_)}) {
    QPalette colours = part->palette();
    // No answer counts as not running here, so the state words then take the secondary colour.
    colours.setColor(QPalette::WindowText, running_.value_or(false) ? running : secondary);
    part->setPalette(colours);
  }
}

}  // namespace brindlet
