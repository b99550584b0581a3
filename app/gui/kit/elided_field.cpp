#include "gui/kit/elided_field.h"

#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace brindlet::Kit {

namespace {

// A line edit keeps this much room on each side of its text inside its contents (fixed in Qt),
// and this much beyond it so that the cursor after the last character is not cut.
constexpr int innerMargin = 2;
constexpr int cursorRoom = 3;
// The narrowest the field becomes: a few characters and the ellipsis.
constexpr int narrowestCharacters = 4;

}  // namespace

ElidedField::ElidedField(const QString& tip, QWidget* parent) : QLineEdit(parent), tip_(tip) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setToolTip(tip_);
  connect(this, &QLineEdit::textChanged, this, [this] {
    updateGeometry();
    showTip();
  });
}

int ElidedField::wholeWidth() const {
  const QString shown = text().isEmpty() ? placeholderText() : text();
  const QMargins margins = textMargins();
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  const int frame = width() - contents.width();
  return fontMetrics().horizontalAdvance(shown) + cursorRoom + margins.left() + margins.right() + 2 * innerMargin +
         std::max(frame, 0);
}

QSize ElidedField::sizeHint() const { return {wholeWidth(), QLineEdit::sizeHint().height()}; }

QSize ElidedField::minimumSizeHint() const {
  const int narrowest = fontMetrics().averageCharWidth() * narrowestCharacters + fontMetrics().horizontalAdvance(QChar(0x2026));
  return {std::min(wholeWidth(), narrowest), QLineEdit::minimumSizeHint().height()};
}

QRect ElidedField::textRoom() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  return contents.marginsRemoved(textMargins()).adjusted(innerMargin, 0, -innerMargin, 0);
}

bool ElidedField::elided() const {
  return !hasFocus() && !text().isEmpty() && fontMetrics().horizontalAdvance(text()) > textRoom().width();
}

void ElidedField::paintEvent(QPaintEvent* event) {
  if (!elided()) return QLineEdit::paintEvent(event);
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect room = textRoom();
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(room, Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft),
                   fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}

void ElidedField::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  showTip();
}

void ElidedField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  showTip();
}

void ElidedField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Shown from its start again, as it is drawn shortened; a window that is only put behind
  // another, or under a popup, keeps the cursor and selection for when it comes back.
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) setCursorPosition(0);
  showTip();
}

void ElidedField::showTip() {
  const QString tip = elided() ? text() : tip_;
  if (toolTip() != tip) setToolTip(tip);
}

}  // namespace brindlet::Kit
