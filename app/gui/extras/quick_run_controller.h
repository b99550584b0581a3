#pragma once
// The quick-run palette's window: a frameless window over every other, on the screen under the
// pointer and on every workspace, that takes the keyboard without bringing the application
// forward and closes when it loses it. Each opening makes a new window with an empty query.
// On Wayland a window can't place itself, and the desktop decides where it goes; the first
// opening says so, and that the palette is reached from the tray menu there.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "core/application/app_model.h"
#include "core/extras/quick_run_model.h"

namespace brindlet {

class QuickRunController final : public QObject {
 public:
  // `placeable`: whether windows may place themselves (not on Wayland).
  QuickRunController(AppModel& model, bool placeable, QObject* parent = nullptr);
  ~QuickRunController() override;

  // Closes the palette when it is showing, else opens it.
  void toggle();
  void show();
  void close();
  // The open palette's window, if any.
  QWidget* panel() const { return panel_; }

 private:
  AppModel& model_;
  bool placeable_;
  bool noteShown_ = false;
  QPointer<QWidget> panel_;
};

// The sentence the palette shows once where it can't be placed or reached by a shortcut.
QString unplaceableNote();

}  // namespace brindlet
