/*
 * Shows the bar used while a macro is run step by step. Its three buttons call straight into the
 * context's stepper, and refresh() sets the text and decides which buttons can be pressed from the
 * step the run is paused before. The Return key is a window-wide shortcut that is switched on and
 * off as the keyboard focus moves.
 */
#include "gui/editor/stepping_bar.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>

#include "core/editor/editor_texts.h"
#include "gui/editor/editor_context.h"
#include "gui/kit/filled_button.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/symbol_tint.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// A control where Return belongs to the typing: the field keeps it.
bool takesTyping(const QWidget* widget) {
  if (widget == nullptr) return false;
  // Only a combo box that can be typed in keeps Return; with the focus on a plain one, Return
  // still presses Next Step.
  if (const auto* choice = qobject_cast<const QComboBox*>(widget)) return choice->isEditable();
  return qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QTextEdit*>(widget) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

}  // namespace

SteppingBar::SteppingBar(EditorContext& context, QWidget* parent) : QFrame(parent), context_(context) {
  setObjectName(QStringLiteral("steppingBar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(Kit::margins(Space::regular));
  row->setSpacing(Space::regular);
  auto* symbol = Kit::label(this);
  showSymbol(*symbol, "forward.frame.fill", 16, Theme::ThemeColor::blue);
  row->addWidget(symbol);
  text_ = Kit::richLabel(QString(), this);
  text_->setObjectName(QStringLiteral("steppingText"));
  Kit::setTextFont(*text_, Theme::TextStyle::callout);
  row->addWidget(text_, 1);
  next_ = new QPushButton(QStringLiteral("Next Step"), this);
  next_->setObjectName(QStringLiteral("nextStep"));
  next_->setDefault(true);
  Kit::fillWithBrand(*next_);
  next_->setToolTip(QStringLiteral("Carry out this step, then pause before the next (Return)"));
  connect(next_, &QPushButton::clicked, this, [this] { context_.stepper.next(); });
  row->addWidget(next_);
  // Return with no modifier presses it from anywhere in the window, except in a text field,
  // where Return stays the field's own.
  auto* press = new QShortcut(QKeySequence(Qt::Key_Return), this, nullptr, nullptr, Qt::WindowShortcut);
  connect(press, &QShortcut::activated, this, [this] {
    // The shortcut can fire while the bar is hidden or the run isn't paused, so both are checked
    // before clicking.
    if (isVisible() && next_->isEnabled()) next_->click();
  });
  // focusChanged reports only later moves, so the state for the widget focused right now is set by
  // hand.
  press->setEnabled(!takesTyping(QApplication::focusWidget()));
  // An enabled shortcut would take Return before the field saw it, so it is disabled while a field
  // has the focus. With the shortcut as the context object, the connection ends when the shortcut
  // is deleted.
  connect(qApp, &QApplication::focusChanged, press,
          [press](QWidget*, QWidget* now) { press->setEnabled(!takesTyping(now)); });
  finish_ = new QPushButton(QStringLiteral("Run the Rest"), this);
  finish_->setObjectName(QStringLiteral("runTheRest"));
  connect(finish_, &QPushButton::clicked, this, [this] { context_.stepper.finish(); });
  row->addWidget(finish_);
  stop_ = new QPushButton(QStringLiteral("Stop"), this);
  stop_->setObjectName(QStringLiteral("stopStepping"));
  connect(stop_, &QPushButton::clicked, this, [this] { context_.stepper.stop(); });
  row->addWidget(stop_);
}

// Without a step to pause before, Next Step and Run the Rest are disabled, which also stops the
// Return shortcut. Stop is left alone, so it can be pressed between pauses too.
void SteppingBar::refresh(const std::optional<Uuid>& pausedBefore) {
  const auto text = EditorTexts::steppingText(context_.current(), pausedBefore, context_.app.registry());
  text_->setText(QString::fromStdString(text.html()));
  // Gives assistive tools the plain wording, since the label's own text carries markup.
  text_->setAccessibleName(QString::fromStdString(text.plain()));
  next_->setEnabled(pausedBefore.has_value());
  finish_->setEnabled(pausedBefore.has_value());
}

void SteppingBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor blue = Theme::color(Theme::ThemeColor::blue, Theme::appearanceOf(*this));
  QPainterPath shape;
  // The outline is one pixel wide and centred on its path, so the path is moved in by half a
  // pixel. On a bar 200 wide it runs from 0.5 to 199.5, and the line fills the edge pixels instead
  // of being half cut off.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  painter.fillPath(shape, Theme::faded(blue, 0.08));
  painter.setPen(QPen(Theme::faded(blue, 0.4), 1));
  painter.drawPath(shape);
}

}  // namespace brindlet
