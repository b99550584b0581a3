#pragma once
// Showing the program's notifications, and what clicking them does.
#include <asio/awaitable.hpp>
#include <string>

#include "notify/notification_click.h"

namespace brindlet {

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Shows the notification at once; `sound` asks for the desktop's message sound. Returns once
  // it is shown. Throws BrindletError with one sentence when it can't be.
  virtual asio::awaitable<void> post(std::string title, std::string body, bool sound,
                                     NotificationClick click) = 0;
};

}  // namespace brindlet
