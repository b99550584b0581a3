#pragma once
// A level from 0 to 1 that eases out toward where it is sent, or is there at once when the
// desktop asks for less motion or its widget isn't on screen. Whoever draws with it hears of
// each change and blends between its two looks with `between`.
#include <QColor>
#include <QObject>

#include <functional>

class QVariantAnimation;
class QWidget;

namespace brindlet {

class Fade final : public QObject {
 public:
  // The animation is a child named "fade".
  Fade(QWidget& owner, std::function<void()> changed);

  double level() const { return level_; }
  // Eases to `target` (0 or 1, or between) over `durationMs`; sending it where it goes already
  // changes nothing.
  void to(double target, int durationMs);
  // Stops any ease and takes `level` at once.
  void jump(double level);

  // The look at this level: exactly `rest` at 0 and exactly `raised` at 1.
  static double between(double rest, double raised, double level);
  static QColor between(const QColor& rest, const QColor& raised, double level);

 private:
  void set(double level);

  QWidget& owner_;
  std::function<void()> changed_;
  QVariantAnimation* animation_;
  double level_ = 0;
  double target_ = 0;
};

}  // namespace brindlet
