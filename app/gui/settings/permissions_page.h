#pragma once
// The Permissions page of the settings window: what the desktop must allow, one card per
// permission with its state, the macros that need it and the button that asks for it, the
// needed ones first. Read again when the page is shown, and whenever the statuses change.
#include <QScrollArea>

class QVBoxLayout;

namespace brindlet {

class AppModel;

class PermissionsPage final : public QScrollArea {
 public:
  explicit PermissionsPage(AppModel& model, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();

  AppModel& model_;
  QVBoxLayout* cards_;
};

}  // namespace brindlet
