/*
 * Shows a set of output references as selectable chips that wrap in a flow layout. show()
 * remembers the prefix and outputs it was given and skips the rebuild when both are the same. A
 * palette change leaves both as they were but makes the chips' colour out of date, so remake()
 * gets past that comparison to build them again.
 */
#include "gui/editor/outputs_line.h"

#include <QLabel>
#include <QVBoxLayout>

#include "gui/kit/flow_layout.h"
#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

OutputsLine::OutputsLine(const std::string& prefix, const std::vector<OutputSpec>& outputs, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("outputsLine"));
  auto* column = Kit::column(this, Space::narrow);
  auto* heading = Kit::label(QStringLiteral("VALUES YOU CAN USE AFTERWARDS"), this);
  Kit::setTextFont(*heading, Theme::headingFont);
  heading->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(heading);
  chips_ = new QWidget(this);
  // The layout installs itself on `chips_`, which is how the other methods reach it through
  // `chips_->layout()`.
  new FlowLayout(chips_, Space::snug);
  column->addWidget(chips_);
  // The chips' fill is taken when they are made: a new palette makes them again.
  Kit::PaletteFollower::follow(
      *this, QStringLiteral("chips"), [this] { remake(); }, Kit::PaletteFollower::Timing::onceAllAreTold);
  show(prefix, outputs);
}

// Emptying `outputs_` makes the comparison in show() fail, so the chips are built though nothing
// but the palette changed. The outputs are copied first because show() needs the old list after it
// has been cleared. With no chips there is no colour to renew.
void OutputsLine::remake() {
  if (chips_->layout()->isEmpty()) return;
  const auto outputs = outputs_;
  outputs_.clear();
  show(prefix_, outputs);
}

void OutputsLine::show(const std::string& prefix, const std::vector<OutputSpec>& outputs) {
  // An empty layout never counts as up to date, so the constructor's call gets through whatever it
  // is given.
  if (!chips_->layout()->isEmpty() && prefix == prefix_ && outputs == outputs_) return;
  prefix_ = prefix;
  outputs_ = outputs;
  Kit::clear(*chips_->layout());
  const QColor chip = Theme::faded(Theme::color(Theme::Semantic::primaryText, Theme::appearanceOf(*this)), 0.06);
  for (const OutputSpec& output : outputs) {
    auto* label = Kit::label(chips_);
    label->setText(QString::fromStdString("{{" + prefix + "." + output.key + "}}"));
    Kit::setTextFont(*label, Theme::TextStyle::caption, QFont::Normal, true);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setToolTip(QString::fromStdString(output.label).toHtmlEscaped());
    label->setContentsMargins(Kit::margins(Space::close, Space::tiny));
    // The fill's transparency has to survive the trip through the style sheet, and the default
    // colour name leaves it out. HexArgb puts alpha first: black at an alpha of 15 becomes
    // #0f000000, where the plain form would give an opaque #000000.
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; }").arg(chip.name(QColor::HexArgb)));
    chips_->layout()->addWidget(label);
  }
}

}  // namespace brindlet
