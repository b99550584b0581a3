#include "gui/fields/time_field.h"

#include "core/fields/kind_values.h"

namespace brindlet {

TimeField::TimeField(Binding<QString> text, QWidget* parent) : QTimeEdit(parent), text_(std::move(text)) {
  setDisplayFormat(QStringLiteral("HH:mm"));
  setAccessibleName(QStringLiteral("Time"));
  connect(this, &QTimeEdit::timeChanged, this, [this](QTime time) {
    if (showing_) return;
    text_.set(QString::fromStdString(KindValues::storedTime(time.hour(), time.minute())));
  });
  refresh();
}

void TimeField::refresh() {
  const int minutes = KindValues::shownMinutes(text_.get().toStdString());
  const QTime shown(minutes / 60, minutes % 60);
  if (time() == shown) return;
  showing_ = true;
  setTime(shown);
  showing_ = false;
}

}  // namespace brindlet
