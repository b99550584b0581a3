/*
 * Keeps a row of day toggles in step with a bound value. A click stores the value with that day
 * switched and then reads it back, so the value and not the buttons decides which days show as
 * chosen. The table of days fixes both the order on screen and the number each toggle stands for.
 */
#include "gui/fields/weekday_field.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "core/fields/kind_values.h"
#include "gui/kit/layouts.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int side = 24;

struct Day {
  const char* letter;
  const char* name;
  int number;
};

// The position here is also the index into toggles_, while the number is what the value holds:
// Monday is at index 0 with number 2, Sunday at index 6 with number 1.
constexpr std::array<Day, 7> days = {{{"M", "Monday", 2},
                                      {"T", "Tuesday", 3},
                                      {"W", "Wednesday", 4},
                                      {"T", "Thursday", 5},
                                      {"F", "Friday", 6},
                                      {"S", "Saturday", 7},
                                      {"S", "Sunday", 1}}};

// One day: a filled circle with its letter, brand-coloured while chosen.
class DayToggle final : public QAbstractButton {
 public:
  DayToggle(const Day& day, QWidget* parent) : QAbstractButton(parent) {
    setText(QString::fromLatin1(day.letter));
    setAccessibleName(QString::fromLatin1(day.name));
    setCheckable(true);
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const Theme::Appearance appearance = Theme::appearanceOf(*this);
    const QColor primary = Theme::color(Theme::Semantic::primaryText, appearance);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? Theme::color(Theme::ThemeColor::brand, appearance) : Theme::faded(primary, 0.08));
    painter.drawEllipse(rect());
    painter.setPen(isChecked() ? Theme::color(Theme::Semantic::onTint, appearance) : primary);
    painter.setFont(Theme::font(Theme::TextStyle::caption, QFont::DemiBold));
    painter.drawText(rect(), Qt::AlignCenter, text());
  }

  // Only the circle takes clicks, not the corners of the square around it. In the 24-pixel square
  // the point (2, 2) is about 14 pixels from the centre, beyond the radius of 12, so a press there
  // does nothing.
  bool hitButton(const QPoint& position) const override {
    QPainterPath circle;
    circle.addEllipse(rect());
    return circle.contains(position);
  }
};

}  // namespace

WeekdayField::WeekdayField(Binding<Value> value, QWidget* parent) : QWidget(parent), value_(std::move(value)) {
  auto* row = Kit::row(this, Space::small);
  for (std::size_t i = 0; i < days.size(); ++i) {
    auto* toggle = new DayToggle(days[i], this);
    toggles_[i] = toggle;
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    // Listens to clicked and not to toggled: setChecked in refresh emits toggled too, which would
    // write to the value again.
    connect(toggle, &QAbstractButton::clicked, this, [this, number = days[i].number] {
      value_.set(KindValues::toggledDay(value_.get(), number));
      // The button has already flipped itself by now; this sets all seven from what the value
      // really holds.
      refresh();
    });
  }
  row->addStretch();
  refresh();
}

void WeekdayField::refresh() {
  const std::set<int> selected = KindValues::selectedDays(value_.get());
  for (std::size_t i = 0; i < days.size(); ++i) toggles_[i]->setChecked(selected.contains(days[i].number));
}

}  // namespace brindlet
