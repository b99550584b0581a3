/*
 * Stacks a picture, a heading and a wrapped sentence between two equal stretches, which keep the
 * group in the vertical middle. The picture is drawn again through a palette follower, because its
 * tint is baked into the pixmap.
 */
#include "gui/kit/empty_state.h"

#include <QLabel>
#include <QVBoxLayout>

#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int symbolSide = 40;

}  // namespace

// `symbol_` is a view, not a copy: the characters behind `symbol` must outlive this widget, since
// later redraws read them again.
EmptyState::EmptyState(const QString& title, std::string_view symbol, const QString& description, QWidget* parent)
    : QWidget(parent), symbol_(symbol), picture_(Kit::label(this)) {
  setAccessibleName(title);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(Space::medium);
  layout->addStretch(1);
  picture_->setAlignment(Qt::AlignCenter);
  layout->addWidget(picture_);
  auto* heading = Kit::label(title, this);
  Kit::setTextFont(*heading, [] {
    QFont font = Theme::font(Theme::TextStyle::body, QFont::DemiBold);
    // Half as large again in whole pixels: 13 gives 39 / 2 = 19. It needs a font sized in pixels.
    font.setPixelSize(font.pixelSize() * 3 / 2);
    return font;
  });
  heading->setAlignment(Qt::AlignCenter);
  layout->addWidget(heading);
  auto* sentence = Kit::label(description, this);
  sentence->setObjectName(QStringLiteral("description"));
  sentence->setWordWrap(true);
  sentence->setAlignment(Qt::AlignCenter);
  sentence->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(sentence);
  layout->addStretch(1);
  Kit::PaletteFollower::follow(*this, QStringLiteral("symbol"), [this] { drawSymbol(); });
}

void EmptyState::drawSymbol() {
  const QColor tint = Theme::color(Theme::Semantic::secondaryText, Theme::appearanceOf(*this));
  picture_->setPixmap(Theme::symbol(symbol_, tint, symbolSide, devicePixelRatioF()));
}

}  // namespace brindlet
