#pragma once
// The dialogs of the running application in Qt Widgets: an alert with the step's buttons and a
// text prompt with OK and Cancel. Each is shown on the main thread, in front of other apps'
// windows, and waits there (in a modal loop of its own) until it is answered; the step that
// asked awaits the answer on its own executor.
#include <asio/any_io_executor.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ports/dialogs.h"

namespace brindlet {

class QtDialogs final : public Dialogs {
 public:
  // `mainThread` runs work on the thread of the QApplication.
  explicit QtDialogs(asio::any_io_executor mainThread) : mainThread_(std::move(mainThread)) {}

  asio::awaitable<std::string> alert(std::string title, std::string message,
                                     std::vector<std::string> buttons) override;
  asio::awaitable<std::optional<std::string>> prompt(std::string title, std::string message,
                                                     std::string initial) override;

  // On the main thread: shows the dialog and waits for its answer.
  static std::string showAlert(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons);
  static std::optional<std::string> showPrompt(const std::string& title, const std::string& message,
                                               const std::string& initial);

 private:
  asio::any_io_executor mainThread_;
};

}  // namespace brindlet
