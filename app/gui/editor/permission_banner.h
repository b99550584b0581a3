#pragma once
// The banner the macro editor shows above a macro's triggers while the macro lacks permissions:
// one row per missing permission with the button that asks for it. Hidden, taking no space,
// while nothing is missing. The editor hands it the macro it shows (setMacro), which the banner
// reads again when a permission's state changes: it outlives the banner or is handed again.
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

#include "model/macro.h"
#include "permissions/permission.h"

class QLabel;
class QVBoxLayout;

namespace brindlet {

class PermissionState;
class SymbolLabel;

class PermissionBanner final : public QWidget {
 public:
  explicit PermissionBanner(PermissionState& permissions, QWidget* parent = nullptr);
  void setMacro(const Macro* macro);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();

  PermissionState& permissions_;
  const Macro* macro_ = nullptr;
  // The missing permissions shown, each with how far it is granted, as last shown.
  using Rows = std::vector<std::pair<Permission, Permission::Status>>;
  std::optional<Rows> shown_;
  SymbolLabel* title_;
  QVBoxLayout* rows_;
};

}  // namespace brindlet
