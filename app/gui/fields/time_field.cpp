#include "gui/fields/time_field.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <optional>

#include <utility>

#include "core/fields/kind_values.h"

namespace brindlet {

namespace {

constexpr int hourEnd = 2;  // "HH" comes before the colon
constexpr int secondsInAnHour = 3600;
constexpr int secondsInAMinute = 60;

QString shown(QTime time) { return time.toString(QStringLiteral("HH:mm")); }

QTime ofMinutes(int minutes) { return {minutes / 60, minutes % 60}; }

}  // namespace

TimeField::TimeField(Binding<QString> text, QWidget* parent) : QAbstractSpinBox(parent), text_(std::move(text)) {
  setAccessibleName(QStringLiteral("Time"));
  lineEdit()->installEventFilter(this);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { typed_ = true; });
  connect(this, &QAbstractSpinBox::editingFinished, this, &TimeField::takeTyped);
  refresh();
}

void TimeField::refresh() {
  const QTime stored = ofMinutes(KindValues::shownMinutes(text_.get().toStdString()));
  if (stored != time_) show(stored, false);
}

void TimeField::setTime(QTime time) {
  if (time.isValid()) show(time, true);
}

void TimeField::show(QTime time, bool stored) {
  time_ = time;
  if (lineEdit()->text() != shown(time)) lineEdit()->setText(shown(time));
  if (!stored) return;
  const QString text = QString::fromStdString(KindValues::storedTime(time.hour(), time.minute()));
  if (text_.get() != text) text_.set(text);
}

void TimeField::takeTyped() {
  if (!std::exchange(typed_, false)) return;
  const std::optional<int> typed = KindValues::typedMinutes(lineEdit()->text().toStdString());
  show(typed ? ofMinutes(*typed) : time_, typed.has_value());
  // Return leaves the time selected, to be typed over again.
  if (hasFocus()) selectAll();
}

QValidator::State TimeField::validate(QString& input, int&) const {
  const std::string typed = input.toStdString();
  if (KindValues::typedMinutes(typed)) return QValidator::Acceptable;
  return KindValues::mayBecomeTime(typed) ? QValidator::Intermediate : QValidator::Invalid;
}

bool TimeField::cursorInHours() const {
  const QLineEdit& edit = *lineEdit();
  return (edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition()) <= hourEnd;
}

// A step goes round the clock: past 23 the hours start again at 0, and the minutes carry into
// the hour.
void TimeField::stepBy(int steps) {
  takeTyped();
  const bool hours = cursorInHours();
  show(time_.addSecs(steps * (hours ? secondsInAnHour : secondsInAMinute)), true);
  // The part stepped stays selected, so the next step steps it again.
  if (hours) {
    lineEdit()->setSelection(0, hourEnd);
  } else {
    lineEdit()->setSelection(hourEnd + 1, lineEdit()->text().size() - hourEnd - 1);
  }
}

QAbstractSpinBox::StepEnabled TimeField::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

void TimeField::focusInEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusInEvent(event);
  selectOnRelease_ = event->reason() == Qt::MouseFocusReason;
}

// The press that gave the focus placed the cursor; its release selects the whole time, unless
// the press dragged a selection of its own.
bool TimeField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
      std::exchange(selectOnRelease_, false) && !lineEdit()->hasSelectedText()) {
    selectAll();
  }
  return QAbstractSpinBox::eventFilter(watched, event);
}

void TimeField::mousePressEvent(QMouseEvent* event) {
  // A press on the arrows steps; it selects nothing later.
  selectOnRelease_ = false;
  QAbstractSpinBox::mousePressEvent(event);
}

QSize TimeField::sizeHint() const {
  ensurePolished();
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  // As a spin box measures its longest text: with a space after it and room for the cursor.
  const QSize text(fontMetrics().horizontalAdvance(QStringLiteral("00:00 ")) + 2, lineEdit()->sizeHint().height());
  return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
}

QSize TimeField::minimumSizeHint() const { return sizeHint(); }

}  // namespace brindlet
