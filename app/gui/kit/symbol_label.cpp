/*
 * Lays an icon label beside a text label and redraws both from the stored symbol, tint and
 * secondary flag. The setters store their values and call refresh(), which is also run by the
 * palette and font followers, so colour and symbol size are worked out anew each time.
 */
#include "gui/kit/symbol_label.h"

#include <QHBoxLayout>

#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

SymbolLabel::SymbolLabel(std::string symbol, const std::string& text, Theme::TextStyle style, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), icon_(Kit::label(this)), text_(Kit::label(this)) {
  auto* row = Kit::row(this, Space::close);
  // Aligned to the top so that the symbol stays beside the first line when the text wraps.
  icon_->setAlignment(Qt::AlignTop);
  Kit::setTextFont(*text_, style);
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(icon_, 0, Qt::AlignTop);
  row->addWidget(text_, 1);
  set(symbol_, text, std::nullopt);
  Kit::PaletteFollower::follow(*this, QStringLiteral("symbolColours"), [this] { refresh(); });
  // The symbol is as tall as a line of the text.
  Kit::followFont(*this, QStringLiteral("symbolSize"), [this] { refresh(); });
}

void SymbolLabel::set(const std::string& symbol, const std::string& text, std::optional<Theme::ThemeColor> tint) {
  // The constructor passes `symbol_` itself, so this can be a self-assignment, which leaves the
  // string as it was.
  symbol_ = symbol;
  tint_ = tint;
  const QString shown = QString::fromStdString(text);
  if (text_->text() != shown) text_->setText(shown);
  setAccessibleName(shown);
  refresh();
}

void SymbolLabel::setSecondary(bool secondary) {
  secondary_ = secondary;
  refresh();
}

void SymbolLabel::refresh() {
  const auto appearance = Theme::appearanceOf(*this);
  // A tint wins over the secondary flag; without one, the flag chooses between the two text
  // colours.
  const QColor colour = tint_ ? Theme::color(*tint_, appearance)
                              : Theme::color(secondary_ ? Theme::Semantic::secondaryText : Theme::Semantic::primaryText,
                                             appearance);
  const int side = QFontMetrics(text_->font()).height();
  icon_->setPixmap(Theme::symbol(symbol_, colour, side, devicePixelRatioF()));
  // The colour is set on the text label alone, not on this widget, whose palette is the one being
  // followed.
  QPalette palette = text_->palette();
  palette.setColor(QPalette::WindowText, colour);
  text_->setPalette(palette);
}

}  // namespace brindlet
