/*
 * Draws a card's header and turns clicks, drags and keys on it into opening, closing or moving the
 * card. The owner passes in a face and the open state through show, and painting, tooltips and
 * accessibility all read that stored state. A press is remembered until it becomes either a drag,
 * by moving far enough, or a click, by a release inside the header. The header never changes its
 * own open state: it calls toggle, and the new state comes in through show.
 */
#include "gui/kit/card_main_area.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "gui/kit/disclosure_accessible.h"
#include "gui/kit/fade.h"
#include "gui/kit/focus_ring.h"
#include "gui/kit/icon_badge.h"
#include "gui/kit/reordering.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"
#include "core/qt_text.h"

namespace brindlet {

namespace {

constexpr int partGap = Theme::Metrics::Space::regular;
constexpr int handleSide = 12;
constexpr int lineGap = Theme::Metrics::Space::hairline;

// One button to assistive technology: the title, the spoken summary with the open state, and
// pressing opens or closes the card.
class CardAccessible final : public DisclosureAccessible {
 public:
  // The cast in area relies on the factory below, which makes this interface for a CardMainArea
  // and nothing else.
  explicit CardAccessible(CardMainArea* area) : DisclosureAccessible(area) {}
  CardMainArea* area() const { return static_cast<CardMainArea*>(widget()); }

  QString text(QAccessible::Text kind) const override {
    const CardText::Facts facts = area()->face().facts(area()->expanded());
    if (kind == QAccessible::Name) return toQt(CardText::accessibleName(facts));
    if (kind == QAccessible::Value || kind == QAccessible::Description) return toQt(CardText::accessibleValue(facts));
    return QAccessibleWidget::text(kind);
  }

 protected:
  bool isOpen() const override { return area()->expanded(); }
  void flip() override {
    if (area()->toggle) area()->toggle();
  }
};

// Asked with each class name up the object's hierarchy.
QAccessibleInterface* cardAccessible(const QString&, QObject* object) {
  // Null for other objects lets Qt go on to its other factories.
  if (auto* area = qobject_cast<CardMainArea*>(object)) return new CardAccessible(area);
  return nullptr;
}

// Draws a tag at the left of cursor, centred on its height, and moves that left edge past it so
// the next part follows. A text 30 pixels wide gets a box of 40, which leaves 5 on each side.
void drawCapsule(QPainter& painter, QRect& cursor, const QString& text, const QFont& font, const QColor& fill,
                 const QColor& ink) {
  const QFontMetrics metrics(font);
  const QRect box(cursor.left(), cursor.center().y() - (metrics.height() + 2) / 2,
                  metrics.horizontalAdvance(text) + 10, metrics.height() + 2);
  QPainterPath capsule;
  capsule.addRoundedRect(box, box.height() / 2.0, box.height() / 2.0);
  painter.fillPath(capsule, fill);
  painter.setFont(font);
  painter.setPen(ink);
  painter.drawText(box, Qt::AlignCenter, text);
  // QRect's right is the last pixel inside the box, so adding 6 leaves 5 empty pixels between two
  // parts.
  cursor.setLeft(box.right() + 6);
}

// The summary with its references as runs in their tint on a tinted ground, cut with an ellipsis
// where the line ends.
void drawSummary(QPainter& painter, const QRect& line, const std::string& summary, const QColor& ink,
                 Theme::Appearance appearance) {
  const QFont plain = Theme::font(Theme::TextStyle::callout);
  const QFont reference = Theme::font(Theme::TextStyle::callout, QFont::Medium);
  int x = line.left();
  for (const Summary::Run& run : Summary::styled(summary)) {
    // The 1 makes up for QRect's right being left + width - 1: a line from 50 with width 200 has
    // its right at 249, and the room at its start is 200.
    const int room = line.right() + 1 - x;
    if (room <= 0) return;
    // Each run is measured in the font it is drawn with; measuring references in the plain weight
    // would put the runs after them in the wrong place.
    const QFontMetrics metrics(run.tint ? reference : plain);
    const QString whole = toQt(run.text);
    const QString shown = metrics.elidedText(whole, Qt::ElideRight, room);
    const QRect box(x, line.top(), metrics.horizontalAdvance(shown), line.height());
    painter.setFont(run.tint ? reference : plain);
    if (run.tint) {
      const QColor tint = Theme::color(
          *run.tint == Summary::Tint::trigger ? Theme::ThemeColor::orange : Theme::ThemeColor::blue, appearance);
      painter.fillRect(QRect(x, line.center().y() - metrics.height() / 2, box.width(), metrics.height()),
                       Theme::faded(tint, 0.14));
      painter.setPen(tint);
    } else {
      painter.setPen(ink);
    }
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shown);
    // A run that had to be shortened has used up the line, so the runs after it are not drawn.
    if (shown != whole) return;
    x = box.right() + 1;
  }
}

}  // namespace

CardMainArea::CardMainArea(QWidget* parent) : QWidget(parent) {
  // Installed with the first header made; the static keeps later ones from adding the factory
  // again.
  static const bool installed = (QAccessible::installFactory(cardAccessible), true);
  (void)installed;
  setObjectName(QStringLiteral("cardHeader"));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CardMainArea::show(const CardFace& face, bool expanded) {
  // An unchanged face in the same state costs neither a repaint nor an announcement.
  if (face == face_ && expanded == expanded_) return;
  // Has to be worked out before expanded_ is overwritten below, as it tells a real opening or
  // closing from a mere change of content.
  const bool opened = expanded != expanded_;
  face_ = face;
  expanded_ = expanded;
  setAccessibleName(toQt(CardText::accessibleName(face_.facts(expanded_))));
  // Its size is the fonts' alone: a new face asks the card for no new layout.
  update();
  // The spoken value is made only while assistive technology is in use.
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent value(this, toQt(CardText::accessibleValue(face_.facts(expanded_))));
    QAccessible::updateAccessibility(&value);
  }
  if (opened) announceOpening(this);
}

void CardMainArea::setLift(double lift) {
  if (lift == lift_) return;
  lift_ = lift;
  // The lift affects only the drag handle, so a header without one has nothing to redraw.
  if (face_.dragID) update();
}

bool CardMainArea::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && face_.dragID) {
    auto* help = static_cast<QHelpEvent*>(event);
    // The handle's area reaches halfway into the gap after it. Elsewhere the event goes on to
    // QWidget, which shows the widget's own tooltip if it has one.
    if (help->pos().x() < handleSide + partGap / 2) {
      QToolTip::showText(help->globalPos(), QStringLiteral("Drag to reorder"), this);
      return true;
    }
  }
  return QWidget::event(event);
}

QSize CardMainArea::sizeHint() const {
  const int lines = QFontMetrics(Theme::font(Theme::TextStyle::body)).height() +
                    QFontMetrics(Theme::font(Theme::TextStyle::callout)).height() + lineGap;
  // Room for both text lines or the badge, whichever is taller. The height stays the same when a
  // face has no second line, so cards don't jump as their summaries come and go.
  return {240, std::max(Theme::Metrics::cardBadge, lines)};
}

QSize CardMainArea::minimumSizeHint() const { return {80, sizeHint().height()}; }

void CardMainArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Theme::Appearance appearance = Theme::appearanceOf(*this);
  const QColor tint = Theme::color(face_.tint, appearance);
  const QColor secondary = Theme::color(Theme::Semantic::secondaryText, appearance);
  const qreal ratio = devicePixelRatioF();
  // The keyboard's place: a ring in the brand colour round the header while it has the focus.
  if (hasFocus()) Kit::drawFocusRing(painter, rect(), appearance, 6);
  // The left edge of the next part: the handle and the badge each move it on, and both text lines
  // start where it ends up. Without a handle the badge moves to the edge.
  int x = 0;
  if (face_.dragID) {
    QColor ink = Theme::color(Theme::Semantic::tertiaryText, appearance);
    // Below a lift of 1 the handle is drawn fainter, by a share taken between 0.35 and 1; from 1
    // on it has its full ink.
    if (lift_ < 1) ink = Theme::faded(ink, Fade::between(0.35, 1, lift_));
    painter.drawPixmap(QPointF(x, (height() - handleSide) / 2.0), Theme::symbol("line.3.horizontal", ink, handleSide, ratio));
    x += handleSide + partGap;
  }
  const int badge = Theme::Metrics::cardBadge;
  const QPointF badgeAt(x, (height() - badge) / 2.0);
  if (!face_.picture.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The whole picture is scaled into the badge's square, whatever its own size.
    painter.drawPixmap(QRectF(badgeAt, QSizeF(badge, badge)), face_.picture, face_.picture.rect());
  } else {
    IconBadge::paint(painter, badgeAt, badge, face_.icon, tint);
  }
  x += badge + partGap;

  const QFont titleFont = Theme::font(Theme::TextStyle::body, QFont::Medium);
  const QFont captionFont = Theme::font(Theme::TextStyle::caption);
  const QFont calloutFont = Theme::font(Theme::TextStyle::callout);
  const CardText::Line second = CardText::secondLine(face_.facts(expanded_));
  const int titleHeight = QFontMetrics(titleFont).height();
  // This height includes the gap above the second line, so a header without one reserves neither.
  const int secondHeight = second.kind == CardText::LineKind::none ? 0 : QFontMetrics(calloutFont).height() + lineGap;
  // Centres the lines as one block. With a height of 40, a title of 18 and a second line of 16
  // with its gap, top is 3; with the title alone it is 11.
  const int top = (height() - titleHeight - secondHeight) / 2;
  QRect cursor(x, top, width() - x, titleHeight);
  painter.setFont(titleFont);
  painter.setPen(palette().color(QPalette::WindowText));
  // The title has first claim on the row and is cut only at the row's end; the kind, badge and
  // note follow in whatever is left after it.
  const QString title = QFontMetrics(titleFont).elidedText(toQt(face_.title), Qt::ElideRight, cursor.width());
  painter.drawText(cursor, Qt::AlignLeft | Qt::AlignVCenter, title);
  cursor.setLeft(cursor.left() + QFontMetrics(titleFont).horizontalAdvance(title) + 6);
  if (face_.kind) {
    painter.setFont(captionFont);
    painter.setPen(secondary);
    painter.drawText(cursor, Qt::AlignLeft | Qt::AlignVCenter, toQt(*face_.kind));
    cursor.setLeft(cursor.left() + QFontMetrics(captionFont).horizontalAdvance(toQt(*face_.kind)) + 6);
  }
  if (face_.badge) {
    drawCapsule(painter, cursor, toQt(*face_.badge), Theme::font(Theme::TextStyle::caption, QFont::Normal, true),
                Theme::faded(tint, 0.15), tint);
  }
  if (face_.note) {
    drawCapsule(painter, cursor, toQt(*face_.note), captionFont,
                Theme::faded(Theme::color(Theme::Semantic::primaryText, appearance), 0.08), secondary);
  }
  if (second.kind == CardText::LineKind::none) return;
  // The gap was counted into secondHeight, so it is skipped at the top and taken off the height
  // again.
  QRect line(x, top + titleHeight + lineGap, width() - x, secondHeight - lineGap);
  QColor ink = secondary;
  if (second.kind == CardText::LineKind::issue) {
    ink = Theme::color(Theme::ThemeColor::orange, appearance);
    const int side = QFontMetrics(calloutFont).ascent();
    painter.drawPixmap(QPointF(line.left(), line.center().y() - side / 2.0),
                       Theme::symbol("exclamationmark.triangle.fill", ink, side, ratio));
    // The text begins after the warning sign, and the width used to shorten it below shrinks with
    // it.
    line.setLeft(line.left() + side + 4);
  } else if (second.kind == CardText::LineKind::runError) {
    ink = Theme::color(Theme::ThemeColor::red, appearance);
  } else if (second.kind == CardText::LineKind::runNote) {
    ink = Theme::color(Theme::ThemeColor::purple, appearance);
  }
  // The summary is drawn from the face's subtitle and not from second.text, because facts strips
  // the reference marks that drawSummary needs for its tints.
  if (second.kind == CardText::LineKind::summary) return drawSummary(painter, line, face_.subtitle, ink, appearance);
  painter.setFont(calloutFont);
  painter.setPen(ink);
  painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(calloutFont).elidedText(toQt(second.text), Qt::ElideRight, line.width()));
}

void CardMainArea::mousePressEvent(QMouseEvent* event) {
  // Only a left press is remembered, so other buttons can start neither a click nor a drag.
  if (event->button() == Qt::LeftButton) pressedAt_ = event->position().toPoint();
  QWidget::mousePressEvent(event);
}

void CardMainArea::mouseMoveEvent(QMouseEvent* event) {
  // Small movements still count as a click. With a drag distance of 10, moving 6 across and 3 down
  // adds up to 9 and does nothing, while 6 and 4 starts the drag.
  if (!pressedAt_ || !draggable() ||
      (event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance()) {
    return;
  }
  // Forgotten before the drag starts, so a release that follows it cannot toggle the card as well.
  pressedAt_.reset();
  // A provider takes precedence over the face's id. Without one dragID is dereferenced, so it must
  // be set by this point.
  Reordering::drag(*this, dragProvider ? dragProvider() : EditorState::DragItem{.text = *face_.dragID, .onEnd = {}});
}

void CardMainArea::mouseReleaseEvent(QMouseEvent* event) {
  // Read before the press is cleared on the next line. A release outside the header is no click,
  // so a press can be called off by moving away.
  const bool clicked = pressedAt_.has_value() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressedAt_.reset();
  if (clicked && toggle) toggle();
}

void CardMainArea::keyPressEvent(QKeyEvent* event) {
  // Without a toggle callback these keys go to QWidget like all others, which leaves them to the
  // parent.
  if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && toggle) {
    toggle();
    return event->accept();
  }
  QWidget::keyPressEvent(event);
}

}  // namespace brindlet
