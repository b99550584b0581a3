/*
 * Builds a yellow card with a bulb, a short explanation and a close button, whose visibility comes
 * from one stored boolean. The tip keeps no copy of that value: refresh() reads the binding each
 * time, and the close button writes false to it and then refreshes.
 */
#include "gui/editor/editor_tip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/symbol_tint.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

EditorTip::EditorTip(Binding<bool> shown, QWidget* parent) : QFrame(parent), shown_(std::move(shown)) {
  setObjectName(QStringLiteral("editorTip"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(Kit::margins(Space::roomy));
  row->setSpacing(Space::roomy);
  auto* bulb = Kit::label(this);
  showSymbol(*bulb, "lightbulb.fill", 18, Theme::ThemeColor::yellow);
  row->addWidget(bulb, 0, Qt::AlignTop);
  auto* words = new QVBoxLayout();
  words->setSpacing(Space::small);
  auto* title = Kit::label(QStringLiteral("This is your macro in the editor"), this);
  Kit::setTextFont(*title, Theme::TextStyle::body, QFont::DemiBold);
  words->addWidget(title);
  // A rich label, since the words carry bold tags that a plain one would show as typed.
  auto* detail = Kit::richLabel(
      QStringLiteral("<b>When</b> is what starts it. <b>Only if</b> adds conditions that must be true. <b>Do</b> is the "
                     "list of steps. Click any card to change it, use the + buttons to add more, and press "
                     "<b>Run</b> at the top right to try it."),
      this);
  detail->setWordWrap(true);
  Kit::setTextFont(*detail, Theme::TextStyle::callout);
  // Names a palette role instead of a fixed colour, so the quieter text follows a change of
  // palette.
  detail->setForegroundRole(QPalette::PlaceholderText);
  words->addWidget(detail);
  row->addLayout(words, 1);
  auto* close = new QToolButton(this);
  close->setObjectName(QStringLiteral("dismiss"));
  close->setAutoRaise(true);
  close->setToolTip(QStringLiteral("Dismiss"));
  close->setAccessibleName(QStringLiteral("Dismiss"));
  showSymbol(*close, "xmark", 14, Theme::Semantic::secondaryText);
  connect(close, &QToolButton::clicked, this, [this] {
    // The setting is written first, because refresh() decides from the stored value.
    shown_.set(false);
    refresh();
  });
  row->addWidget(close, 0, Qt::AlignTop);
  refresh();
}

// A layout gives a hidden widget no room, so the cards below move up.
void EditorTip::refresh() { setVisible(shown_.get()); }

void EditorTip::paintEvent(QPaintEvent*) {
  const QColor yellow = Theme::color(Theme::ThemeColor::yellow, Theme::appearanceOf(*this));
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  // Half a pixel in on each side, because a 1 pixel pen is centred on its path: on a card 100 wide
  // the line runs from 0.5 to 99.5 and fills whole pixels at the edges instead of being cut off.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::Metrics::cardRadius,
                       Theme::Metrics::cardRadius);
  painter.fillPath(shape, Theme::faded(yellow, 0.10));
  painter.setPen(QPen(Theme::faded(yellow, 0.35), 1));
  painter.drawPath(shape);
}

}  // namespace brindlet
