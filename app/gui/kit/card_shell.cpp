/*
 * Draws a card and keeps its header, body and box in step with two inputs, the face and the open
 * state. setFace and setExpanded store what they are given and end in refresh, which redraws only
 * the parts whose inputs differ from those last drawn. A click on the header only emits toggled,
 * so nothing opens until the owner answers with setExpanded. Hover and the open state share one
 * lift level, whose steps repaint the box and the header's inks. The body is absent until makeBody
 * runs, so code that touches it calls that first or checks for null.
 */
#include "gui/kit/card_shell.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QTransform>

#include "core/qt_text.h"
#include "gui/kit/card_main_area.h"
#include "gui/kit/divider.h"
#include "gui/kit/fade.h"
#include "gui/kit/help_button.h"
#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/run_status_icon.h"
#include "gui/kit/symbol_label.h"
#include "gui/kit/tab_order.h"
#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr const char* warningSymbol = "exclamationmark.triangle.fill";

// The "more" button: its menu opens on click, and no arrow marks that it has one.
class MenuButton final : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Cleared only in this paint's copy of the option, so the button keeps its menu and still
    // opens it.
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
  }
};

}  // namespace

CardShell::CardShell(QWidget* parent) : QWidget(parent) {
  // The callback reaches more_ and main_, which are set further down, so the fade must not be
  // started before the constructor has made them.
  lift_ = new Fade(*this, [this] {
    showLift();
    update();
  });
  setObjectName(QStringLiteral("card"));
  setAttribute(Qt::WA_Hover);
  auto* column = Kit::column(this, 0);

  auto* header = new QHBoxLayout();
  header->setContentsMargins(Kit::margins(Space::roomy, Space::cardHeaderInset));
  header->setSpacing(Space::regular);
  main_ = new CardMainArea(this);
  main_->toggle = [this] { toggle(); };
  header->addWidget(main_, 1);
  help_ = new HelpButton({}, this);
  header->addWidget(help_);
  status_ = Kit::label(this);
  status_->setObjectName(QStringLiteral("lastRun"));
  header->addWidget(status_);
  more_ = new MenuButton(this);
  more_->setObjectName(QStringLiteral("more"));
  more_->setAutoRaise(true);
  more_->setFixedSize(Theme::Metrics::menuButton, Theme::Metrics::menuButton);
  more_->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(more_);
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    // The same menu object serves every opening, so without the clear the entries of earlier
    // openings would pile up.
    menu->clear();
    if (fillMenu_) fillMenu_(*menu);
  });
  more_->setMenu(menu);
  header->addWidget(more_);
  chevron_ = Kit::label(this);
  chevron_->setAccessibleName(QString());
  header->addWidget(chevron_);
  column->addLayout(header);
  Kit::PaletteFollower::follow(*this, QStringLiteral("cardColours"), [this] {
    // The menu button's ink comes from the palette, which Parts does not hold. Dropping the record
    // makes refresh draw the marks again even when Parts would compare equal.
    parts_.reset();
    refresh();
  });
}

// Most cards stay closed: the body is made the first time the card opens or gets its content.
void CardShell::makeBody() {
  if (body_ != nullptr) return;
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("cardBody"));
  auto* body = new QVBoxLayout(body_);
  body->setContentsMargins(Kit::margins(Space::loose));
  body->setSpacing(Space::roomy);
  auto* divider = new Kit::Divider(body_);
  body->addWidget(divider);
  issues_ = new QVBoxLayout();
  issues_->setSpacing(Space::narrow);
  body->addLayout(issues_);
  static_cast<QVBoxLayout*>(layout())->addWidget(body_);
  // Hidden at first because setContent can make the body while the card is closed; setExpanded is
  // what shows it.
  body_->hide();
  // Issues that arrived with a face before the body existed were skipped by fillIssues, so they
  // are put in now that issues_ is set.
  fillIssues();
  refresh();
}

void CardShell::setFace(const CardFace& face) {
  if (face == face_) return;
  // Compared before the assignment below, which overwrites the old issues.
  const bool issuesChanged = face.issues != face_.issues;
  face_ = face;
  if (issuesChanged) fillIssues();
  refresh();
}

void CardShell::setExpanded(bool expanded) {
  if (expanded == expanded_) return;
  expanded_ = expanded;
  // easeLift reads expanded_, so it has to come after the new value is stored.
  easeLift(Theme::Metrics::openCloseMs);
  if (expanded_) makeBody();
  if (body_ == nullptr) {
    refresh();
    return;
  }
  if (Theme::reduceMotion() || !isVisible()) {
    // Lifts any height limit, so the body takes the height its layout gives it.
    body_->setMaximumHeight(QWIDGETSIZE_MAX);
    body_->setVisible(expanded_);
  } else {
    // Eases the body open or shut.
    body_->setVisible(true);
    auto* animation = new QPropertyAnimation(body_, "maximumHeight", body_);
    animation->setDuration(Theme::Metrics::openCloseMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    const int full = body_->sizeHint().height();
    // Opening runs from 0 to the height the layout asks for, closing from the present height to 0.
    // A body that wants 180 pixels goes 0 to 180, then 180 to 0.
    animation->setStartValue(expanded_ ? 0 : body_->height());
    animation->setEndValue(expanded_ ? full : 0);
    // Reads expanded_ when the animation ends, not when it began, so the body ends up as last
    // asked for. Removing the limit lets an open body grow when its form or issues change later.
    connect(animation, &QPropertyAnimation::finished, body_, [this] {
      body_->setMaximumHeight(QWIDGETSIZE_MAX);
      body_->setVisible(expanded_);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
  }
  refresh();
}

void CardShell::setContent(QWidget* content) {
  if (content == content_) return;
  makeBody();
  // The former form is deleted at once, so the caller must not use its pointer afterwards. Null
  // leaves the card without a form.
  delete content_;
  content_ = content;
  if (content_) static_cast<QVBoxLayout*>(body_->layout())->addWidget(content_);
}

void CardShell::placeFormInTabOrder() {
  if (expanded_ && body_ != nullptr) Kit::placeInTabOrder(*body_);
}

void CardShell::setMenu(std::function<void(QMenu&)> fill) { fillMenu_ = std::move(fill); }

void CardShell::setDragProvider(std::function<EditorState::DragItem()> provider) { main_->dragProvider = std::move(provider); }

void CardShell::toggle() { Q_EMIT toggled(!expanded_); }

void CardShell::fillIssues() {
  // No body yet, so there is nowhere to put rows; makeBody calls this again once there is.
  if (issues_ == nullptr) return;
  Kit::clear(*issues_);
  for (const std::string& issue : face_.issues) {
    auto* row = new SymbolLabel(warningSymbol, issue, Theme::TextStyle::callout, body_);
    row->setObjectName(QStringLiteral("issue"));
    row->set(warningSymbol, issue, Theme::ThemeColor::orange);
    issues_->addWidget(row);
  }
}

// Either reason is enough to stay raised: when the pointer leaves an open card the target is still
// 1, and closing a card under the pointer keeps it at 1 too.
void CardShell::easeLift(int durationMs) { lift_->to(hovered_ || expanded_ ? 1 : 0, durationMs); }

void CardShell::showLift() {
  // The menu button fades in while the pointer is over the card or the card is open.
  const QColor ink = Theme::faded(palette().color(QPalette::WindowText), Fade::between(0.25, 1, lift_->level()));
  // The ink is part of the drawn symbol, so each step of the fade needs a new icon.
  more_->setIcon(QIcon(Theme::symbol("ellipsis", ink, 16, devicePixelRatioF())));
  main_->setLift(lift_->level());
}

void CardShell::refresh() {
  const Theme::Appearance appearance = Theme::appearanceOf(*this);
  const qreal ratio = devicePixelRatioF();
  main_->show(face_, expanded_);
  setAccessibleName(toQt(face_.title));
  more_->setAccessibleName(QStringLiteral("More actions for ") + toQt(face_.title));
  const Parts parts{expanded_, face_.help, face_.runStatus, appearance, ratio};
  // An empty parts_ differs from any value, so the first call, and the one after a reset, draws
  // everything.
  if (parts_ != parts) {
    parts_ = parts;
    help_->setText(face_.help.value_or(std::string()));
    // Help belongs to the open card only; absent and empty text both hide the button.
    help_->setVisible(expanded_ && face_.help && !face_.help->empty());
    if (face_.runStatus) {
      const QString label = toQt(CardText::lastRunLabel(*face_.runStatus));
      status_->setPixmap(Theme::symbol(RunStatusIcon::symbol(*face_.runStatus),
                                       RunStatusIcon::tint(*face_.runStatus, appearance), 16, ratio));
      status_->setToolTip(label);
      status_->setAccessibleName(label);
    }
    status_->setVisible(face_.runStatus.has_value());
    // The lift may be at rest while the appearance or pixel ratio has changed, so no fade step
    // would renew the menu icon.
    showLift();
    const QPixmap chevron = Theme::symbol("chevron.right", Theme::color(Theme::Semantic::tertiaryText, appearance), 12, ratio);
    // A quarter turn clockwise: the mark that points right on a closed card points down on an open
    // one.
    chevron_->setPixmap(expanded_ ? chevron.transformed(QTransform().rotate(90)) : chevron);
  }
  // A dimmed card (a switched-off step) is drawn at half opacity, children and all.
  if (face_.dimmed != (graphicsEffect() != nullptr)) {
    QGraphicsOpacityEffect* half = nullptr;
    if (face_.dimmed) {
      half = new QGraphicsOpacityEffect(this);
      half->setOpacity(0.5);
    }
    // Qt deletes the effect it replaces, so passing null both ends the dimming and frees the old
    // effect.
    setGraphicsEffect(half);
  }
  // Holds only what paintEvent takes from the face and the open state. The lift is left out
  // because its own callback asks for the repaint.
  const Frame frame{!face_.issues.empty(), expanded_, face_.tint, face_.isNext};
  if (frame_ != frame) {
    frame_ = frame;
    update();
  }
}

void CardShell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Theme::Appearance appearance = Theme::appearanceOf(*this);
  // Leaves a margin for the shadow. In a widget 200 by 50 the box spans 1 to 199 across and 1 to
  // 48 down; the shadow, moved down by 1 and widened, reaches 199.5 and at most 50, so it is not
  // cut off.
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
  const double radius = Theme::Metrics::cardRadius;
  // A soft shadow, deeper while hovered or open.
  const double lift = lift_->level();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Fade::between(Theme::color(Theme::Semantic::cardShadow, appearance),
                                 Theme::color(Theme::Semantic::raisedCardShadow, appearance), lift));
  // Painted before the box, which covers all but the rim that sticks out.
  painter.drawRoundedRect(box.translated(0, 1).adjusted(-0.5, 0, 0.5, Fade::between(0.5, 1, lift)), radius, radius);
  painter.setBrush(Theme::color(Theme::Semantic::controlBackground, appearance));
  QColor border = Theme::color(Theme::Semantic::separator, appearance);
  // Issues outrank the open state: an open card with issues gets the orange border, not its tint.
  if (!face_.issues.empty()) {
    border = Theme::faded(Theme::color(Theme::ThemeColor::orange, appearance), 0.7);
  } else if (expanded_) {
    border = Theme::faded(Theme::color(face_.tint, appearance), 0.55);
  }
  painter.setPen(QPen(border, 1));
  // Inset by half the pen's width, so the one-pixel line fills whole pixels just inside the box's
  // edge.
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  if (face_.isNext) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::color(Theme::ThemeColor::blue, appearance), 2.5));
    // Same rule with the wider pen: half of 2.5 is 1.25, which keeps the ring inside the box and
    // over the border drawn before.
    painter.drawRoundedRect(box.adjusted(1.25, 1.25, -1.25, -1.25), radius, radius);
  }
}

void CardShell::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  easeLift(Theme::Metrics::hoverFadeMs);
  QWidget::enterEvent(event);
}

void CardShell::leaveEvent(QEvent* event) {
  hovered_ = false;
  easeLift(Theme::Metrics::hoverFadeMs);
  QWidget::leaveEvent(event);
}

// The menu pops up and the event returns: its entries act when picked, and it goes once closed.
void CardShell::contextMenuEvent(QContextMenuEvent* event) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (fillMenu_) fillMenu_(*menu);
  if (menu->isEmpty()) {
    // A menu that was never shown is never closed, so delete-on-close would not free it.
    delete menu;
    return;
  }
  menu->popup(event->globalPos());
}

}  // namespace brindlet
