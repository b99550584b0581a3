#pragma once
// What a view sets from the theme once (a colour in a widget's palette, a symbol's picture) is
// set again whenever the widget's palette or style changes, so it follows the appearance.
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace brindlet::Kit {

class PaletteFollower final : public QObject {
  Q_OBJECT

 public:
  // Runs `apply` now and after each palette or style change of `widget`, for as long as the
  // widget lives; a later call with the same `role` on the widget replaces the earlier one.
  static PaletteFollower& follow(QWidget& widget, const QString& role, std::function<void()> apply);

  // Runs it again, for a change the widget's palette doesn't show (a button checked).
  void apply();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PaletteFollower(QWidget& widget, const QString& role, std::function<void()> apply);

  std::function<void()> apply_;
  bool applying_ = false;  // what `apply` sets raises palette changes of its own
};

}  // namespace brindlet::Kit
