#pragma once
// Dialogs that wait for the person: an alert with buttons and a text prompt. Each belongs to a
// run: when the run's `cancellation` is cancelled (the run was stopped), its dialog closes and
// the wait ends with CancelledError.
#include <asio/awaitable.hpp>
#include <optional>
#include <string>
#include <vector>

#include "async/cancellation.h"

namespace brindlet {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows the title, the message and one button per title, the first being the default, and
  // gives the title of the button clicked (empty when it was closed without one).
  virtual asio::awaitable<std::string> alert(std::string title, std::string message,
                                             std::vector<std::string> buttons, CancellationToken cancellation) = 0;
  // Shows the title (the application's name when empty), the message and a field holding
  // `initial`, with OK and Cancel; gives the field's text for OK, nothing for Cancel.
  virtual asio::awaitable<std::optional<std::string>> prompt(std::string title, std::string message,
                                                             std::string initial, CancellationToken cancellation) = 0;
};

}  // namespace brindlet
