/*
 * Fills a box with the outcome of one step's log and paints a faint rounded background behind it.
 * show() compares the new log with the one it holds, empties the column, asks LastRunBox which
 * layout applies and builds the labels for it. It also leaves skipped_ behind, which paintEvent()
 * reads to choose the background colour.
 */
#include "gui/editor/last_run_box_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/editor/step_form_rules.h"
#include "gui/kit/capped_label.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/run_status_icon.h"
#include "gui/kit/symbol_tint.h"
#include "gui/kit/text_font.h"
#include "gui/kit/text_tint.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// The tint is passed as a function of the widget, so the colour depends on the appearance of the
// label that shows it, not on one fixed here.
QLabel* statusSymbol(RunStatus status, QWidget* parent) {
  auto* icon = Kit::label(parent);
  showSymbol(*icon, std::string(RunStatusIcon::symbol(status)), 12,
             [status](const QWidget& shown) { return RunStatusIcon::tint(status, Theme::appearanceOf(shown)); });
  return icon;
}

}  // namespace

LastRunBoxView::LastRunBoxView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("lastRunBox"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(Kit::margins(Space::regular));
  column_->setSpacing(Space::small);
  // Hidden from the start: log_ begins empty, so a first show() without a log returns early and
  // leaves the box as it is here.
  hide();
}

// This hides QWidget::show(), so the box's visibility is set through setVisible() in the body.
void LastRunBoxView::show(const std::optional<StepLog>& log) {
  // An equal log keeps the existing labels, and with them any text the person has selected.
  if (log == log_) return;
  log_ = log;
  Kit::clear(*column_);
  // Without a log the default Shown has to carry the layout none, because both branches below
  // dereference log.
  const LastRunBox::Shown shown = log ? LastRunBox::shown(*log) : LastRunBox::Shown{};
  setVisible(shown.layout != LastRunBox::Layout::none);
  skipped_ = shown.layout == LastRunBox::Layout::skipped;
  if (shown.layout == LastRunBox::Layout::none) return;
  if (skipped_) {
    auto* row = new QHBoxLayout();
    row->setSpacing(Space::close);
    row->addWidget(statusSymbol(RunStatus::skipped, this), 0, Qt::AlignTop);
    // The skipped layout must come only with a log that has a message, as it is read here without
    // a check.
    QLabel* message = Kit::label(QString::fromStdString(*log->message),
                                 {.text = Theme::TextStyle::callout, .wraps = true, .selectable = true}, this);
    Kit::tintText(*message, Theme::ThemeColor::purple);
    row->addWidget(message, 1);
    column_->addLayout(row);
  } else {
    auto* header = new QHBoxLayout();
    header->setSpacing(Space::snug);
    header->addWidget(statusSymbol(log->status, this));
    auto* heading = Kit::label(QStringLiteral("LAST RUN"), this);
    Kit::setTextFont(*heading, Theme::headingFont);
    heading->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(heading);
    header->addStretch();
    column_->addLayout(header);
    if (log->status == RunStatus::failed && log->message) {
      QLabel* message = Kit::label(QString::fromStdString(*log->message),
                                   {.text = Theme::TextStyle::callout, .wraps = true, .selectable = true}, this);
      Kit::tintText(*message, Theme::ThemeColor::red);
      column_->addWidget(message);
    }
    for (const std::string& key : shown.keys) {
      auto* row = new QHBoxLayout();
      row->setSpacing(Space::close);
      QLabel* name = Kit::label(
          QString::fromStdString(key),
          {.text = Theme::TextStyle::caption, .monospaced = true, .secondary = true, .selectable = true}, this);
      row->addWidget(name, 0, Qt::AlignTop);
      auto* value = new Kit::CappedLabel(3, this);
      value->setObjectName(QStringLiteral("outputValue"));
      value->setTextInteractionFlags(Qt::TextSelectableByMouse);
      Kit::setTextFont(*value, Theme::TextStyle::callout, QFont::Normal, true);
      // The keys must all come from this log's outputs: at() throws for one that is not there.
      value->setWholeText(QString::fromStdString(log->outputs.at(key).stringValue()));
      row->addWidget(value, 1);
      column_->addLayout(row);
    }
  }
  // A change of skipped_ alone alters the background without necessarily changing the size, so a
  // repaint is asked for.
  update();
}

// Its colours are taken when it is filled: a new palette fills it again.
void LastRunBoxView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath box;
  box.addRoundedRect(QRectF(rect()), 7, 7);
  const Theme::Appearance appearance = Theme::appearanceOf(*this);
  painter.fillPath(box, skipped_ ? Theme::faded(Theme::color(Theme::ThemeColor::purple, appearance), 0.08)
                                 : Theme::faded(Theme::color(Theme::Semantic::primaryText, appearance), 0.04));
}

}  // namespace brindlet
