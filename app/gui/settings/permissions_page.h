#pragma once
// The Permissions page of the settings window: what the desktop must allow, one card per
// permission with its state, the macros that need it and the button that asks for it, the
// needed ones first. Read again when the page is shown, whenever the statuses change and when
// a change of the macros changes who needs what; while it is on screen the statuses are followed.
#include <QScrollArea>

#include <string>
#include <vector>

class QVBoxLayout;

namespace brindlet {

class PermissionState;

class PermissionsPage final : public QScrollArea {
 public:
  explicit PermissionsPage(PermissionState& permissions, QWidget* parent = nullptr);
  ~PermissionsPage() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void refresh();
  // The names of the macros needing each permission, as the cards show them.
  std::vector<std::vector<std::string>> neededBy() const;
  // Tells the permissions whether the page is on screen, once per change.
  void setOnScreen(bool onScreen);

  PermissionState& permissions_;
  QVBoxLayout* cards_;
  bool onScreen_ = false;
  std::vector<std::vector<std::string>> neededBy_;
};

}  // namespace brindlet
