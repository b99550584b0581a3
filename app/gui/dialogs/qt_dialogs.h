#pragma once
// The dialogs of the running application in Qt Widgets: an alert with the step's buttons and a
// text prompt with OK and Cancel. Each is opened on the main thread, in front of other apps'
// windows, without a loop of its own: the main thread goes on turning, and the dialog's answer
// completes the step that awaits it on its own executor. Every end of the application closes
// every dialog still open, whatever its buttons, as if it had been closed without an answer, and
// the step ends cancelled (OrderlyQuit); a stopped run closes its own.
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

  asio::awaitable<std::string> alert(std::string title, std::string message, std::vector<std::string> buttons,
                                     CancellationToken cancellation) override;
  asio::awaitable<std::optional<std::string>> prompt(std::string title, std::string message, std::string initial,
                                                     CancellationToken cancellation) override;

  // On the main thread: opens the dialog and waits for its answer.
  static asio::awaitable<std::string> showAlert(std::string title, std::string message,
                                                std::vector<std::string> buttons, CancellationToken cancellation);
  static asio::awaitable<std::optional<std::string>> showPrompt(std::string title, std::string message,
                                                                std::string initial, CancellationToken cancellation);

 private:
  asio::any_io_executor mainThread_;
};

}  // namespace brindlet
