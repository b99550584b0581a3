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
  // When `apply` runs after a change. Qt tells the widgets of a new application palette or style
  // one by one from a list it takes first, so an `apply` that deletes widgets (one that makes the
  // widget's children again) waits until the event loop is back, when every widget has been told.
  enum class Timing { atOnce, onceAllAreTold };

  // Runs `apply` now and after each palette or style change of `widget`, for as long as the
  // widget lives; a later call with the same `role` on the widget replaces the earlier one.
  static PaletteFollower& follow(QWidget& widget, const QString& role, std::function<void()> apply,
                                 Timing timing = Timing::atOnce);

  // Runs it again, for a change the widget's palette doesn't show (a button checked).
  void apply();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PaletteFollower(QWidget& widget, const QString& role, std::function<void()> apply, Timing timing);
  void changed();

  std::function<void()> apply_;
  Timing timing_;
  bool queued_ = false;    // a later run is on its way: changes until then need no other
  bool applying_ = false;  // what `apply` sets raises palette changes of its own
};

}  // namespace brindlet::Kit
