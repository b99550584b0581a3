/*
 * Keeps one plain string and shows it as tooltip, as accessible description and in a popup built
 * afresh at each opening. `popup_` is a guarded pointer that turns null once the closed frame is
 * deleted, so a click can tell from it whether to close or to open. A popup already open keeps the
 * text it was built with.
 */
#include "gui/kit/help_button.h"

#include <QFrame>
#include <QLabel>
#include <QTextDocument>
#include <QVBoxLayout>

#include "gui/kit/palette_follower.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace {

constexpr int popupWidth = 260;
constexpr int popupPadding = Theme::Metrics::Space::roomy;

}  // namespace

HelpButton::HelpButton(const std::string& text, QWidget* parent) : QToolButton(parent) {
  setObjectName(QStringLiteral("help"));
  setAutoRaise(true);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(QStringLiteral("Help"));
  Kit::PaletteFollower::follow(*this, QStringLiteral("symbol"), [this] { paintSymbol(); });
  setText(text);
  connect(this, &QToolButton::clicked, this, [this] {
    if (popup_) {
      popup_->close();
    } else {
      showPopup();
    }
  });
}

void HelpButton::paintSymbol() {
  const QColor tint = Theme::color(Theme::Semantic::secondaryText, Theme::appearanceOf(*this));
  setIcon(QIcon(Theme::symbol("questionmark.circle", tint, 14, devicePixelRatioF())));
}

void HelpButton::setText(const std::string& text) {
  const QString value = QString::fromStdString(text);
  if (value == text_) return;
  text_ = value;
  // Tooltips take text that looks like markup as markup: this one shows the text as written.
  setToolTip(Qt::convertFromPlainText(text_));
  setAccessibleDescription(text_);
}

void HelpButton::showPopup() {
  auto* frame = new QFrame(this, Qt::Popup);
  frame->setObjectName(QStringLiteral("helpPopup"));
  // A popup also closes on a click outside it; deleting it then clears `popup_` without a handler
  // here.
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setAccessibleName(QStringLiteral("Help"));
  frame->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(Kit::margins(popupPadding));
  auto* label = Kit::label(text_, frame);
  label->setWordWrap(true);
  Kit::setTextFont(*label, Theme::TextStyle::callout);
  // The padding on both sides comes out of the 260, so the frame as a whole keeps to that width.
  label->setFixedWidth(popupWidth - 2 * popupPadding);
  layout->addWidget(label);
  // Must come before the move, which centres by the frame's height: a button 20 high and a frame
  // 80 high give -30, so the frame starts 30 above the button.
  frame->adjustSize();
  // Opens on the button's trailing side.
  frame->move(mapToGlobal(QPoint(width(), (height() - frame->height()) / 2)));
  popup_ = frame;
  frame->show();
}

}  // namespace brindlet
