/*
 * Keeps a current level and the target it is heading for, and drives the level with one reused
 * animation. The animation's ticks and direct jumps both end in `set`, which stores the new level
 * before calling back, so the callback can read `level()`.
 */
#include "gui/kit/fade.h"

#include <QVariantAnimation>
#include <QWidget>

#include "gui/theme/appearance.h"

namespace brindlet {

Fade::Fade(QWidget& owner, std::function<void()> changed)
    : QObject(&owner), owner_(owner), changed_(std::move(changed)), animation_(new QVariantAnimation(this)) {
  animation_->setObjectName(QStringLiteral("fade"));
  animation_->setEasingCurve(QEasingCurve::OutCubic);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { set(value.toDouble()); });
}

void Fade::to(double target, int durationMs) {
  // Compared with the target, not the level: repeating a call midway doesn't restart the ease.
  if (target == target_) return;
  if (Theme::reduceMotion() || !owner_.isVisible()) return jump(target);
  target_ = target;
  animation_->stop();
  animation_->setDuration(durationMs);
  // Starts from the level reached so far, so turning back at 0.4 makes no leap.
  animation_->setStartValue(level_);
  animation_->setEndValue(target);
  animation_->start();
}

void Fade::jump(double level) {
  // The target moves too, or a later `to` would compare with a stale one.
  target_ = level;
  animation_->stop();
  set(level);
}

void Fade::set(double level) {
  if (level == level_) return;
  level_ = level;
  if (changed_) changed_();
}

double Fade::between(double rest, double raised, double level) {
  if (level <= 0) return rest;
  if (level >= 1) return raised;
  return rest + (raised - rest) * level;
}

QColor Fade::between(const QColor& rest, const QColor& raised, double level) {
  if (level <= 0) return rest;
  if (level >= 1) return raised;
  const auto mix = [level](float a, float b) { return static_cast<float>(a + (b - a) * level); };
  return QColor::fromRgbF(mix(rest.redF(), raised.redF()), mix(rest.greenF(), raised.greenF()),
                          mix(rest.blueF(), raised.blueF()), mix(rest.alphaF(), raised.alphaF()));
}

}  // namespace brindlet
