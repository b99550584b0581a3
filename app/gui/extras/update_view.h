#pragma once
// The "Update Ready" sheet: the waiting update's version against the running one, its notes as
// points, a link to every version's changes where the build names one, and "Later" (Escape) or
// "Restart to Update" (Return). Empty while no update waits.
#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "core/extras/update_service.h"

namespace brindlet {

class UpdateView final : public QDialog {
  Q_OBJECT

 public:
  struct Setup {
    std::string currentVersion;
    std::optional<UpdateService::Ready> ready;
    // The address of every version's changes; empty for none.
    std::string changelog{};
    // Ends every sheet of every window, this one included, and then installs the waiting update.
    std::function<void()> restartToUpdate{};
  };

  explicit UpdateView(Setup setup, QWidget* parent = nullptr);

  static constexpr int width = 500;
};

}  // namespace brindlet
